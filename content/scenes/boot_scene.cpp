#include "content/scenes/boot_scene.h"

#include "content/ui/ui_kit.h"
#include "foundation/clock/time_tracking_controller.h"
#include "foundation/loading/loading_initializer.h"
#include "foundation/player_data/data_management_initializer.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/popups/popup_previewer.h"
#include "foundation/sound/sound_player.h"
#include "foundation/startup/camera_handler.h"
#include "foundation/startup/event_system_handler.h"
#include "app/composition/splash_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"

namespace content {

using namespace engine;

void BuildBootScene(Scene&) {
  // First, so that every component below wakes with the player data ready.
  GameObject::Create("DataManagementInitializer")->AddComponent<foundation::DataManagementInitializer>();
  GameObject::Create("Main Camera")->AddComponent<foundation::CameraHandler>();
  GameObject::Create("EventSystem")->AddComponent<foundation::EventSystemHandler>();
  // Under the loading screen's fade-in: the same colour, so the switch starts without a flash.
  GameObject* canvas = GameObject::Create("BootCanvas");
  ui::MakeScreenCanvas(*canvas, 0);
  ui::Fill("Background", canvas)->AddComponent<Image>()->color = ui::kNightBlue;

  // The popup display outlives the boot scene: every later scene's popups go through it.
  GameObject* popups = GameObject::Create("PopupDisplay");
  popups->AddComponent<foundation::PopupPreviewer>();
  popups->AddComponent<foundation::PopupManagementController>();
  DontDestroyOnLoad(popups);

  Instantiate("LoadingScreen");
  // The persistent singletons of sound and time; on a restart these copies find theirs and go.
  Instantiate("SoundPlayer");
  GameObject::Create("SoundManagerInitializer")->AddComponent<foundation::SoundManagerInitializer>();
  GameObject::Create("TimeTrackingController")->AddComponent<foundation::TimeTrackingController>();
  GameObject::Create("LoadingInitializer")->AddComponent<foundation::LoadingInitializer>();
  GameObject::Create("SplashHandler")->AddComponent<foundation::SplashHandler>();
}

}  // namespace content
