#include "content/scenes/core_game_scene.h"

#include "app/composition/core_game_container.h"
#include "content/core_game/bonus_counters.h"
#include "content/core_game/core_game_board.h"
#include "content/core_game/core_game_hud.h"
#include "content/core_game/powerup_buttons.h"
#include "content/ui/ui_kit.h"
#include "core_game/end_game/core_game_return_handler.h"
#include "foundation/startup/camera_handler.h"
#include "home/payment/payment_wrapper.h"
#include "live_ops/progress/event_progress_track_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"

namespace content {

using namespace engine;

void BuildCoreGameScene(Scene&) {
  // Created first: the scene's other components read or fill its fields when they are created.
  auto* container = GameObject::Create("CoreGameContainer")->AddComponent<foundation::CoreGameContainer>();
  GameObject::Create("Main Camera")->AddComponent<foundation::CameraHandler>();
  // After the container, so that the trackers listen to this scene's level.
  GameObject::Create("EventProgressTrackController")->AddComponent<live_ops::EventProgressTrackController>();
  // The store's side of the in-level shop popup.
  GameObject::Create("PaymentWrapper")->AddComponent<payment::PaymentWrapper>();

  GameObject* canvas = GameObject::Create("CoreGameCanvas");
  ui::MakeScreenCanvas(*canvas, 0);
  // First, so that the backdrop of the level's theme is drawn behind everything.
  GameObject* backgroundPlace = ui::Fill("BackgroundPlace", canvas);
  CoreGameBoardParts board = BuildCoreGameBoard(*canvas, *container);
  BuildPowerupButtons(*canvas);
  BuildBonusCounters(*canvas, *container);
  // Top left, across the top row from the settings.
  ui::LabelledButton back = ui::AddButton("ReturnButton", canvas, {-462, 848}, {150, 120}, "خروج", true);
  back.button->gameObject().AddComponent<core_game::CoreGameReturnHandler>()->button = back.button;
  BuildCoreGameHud(*canvas, *backgroundPlace, board.tileBarImage, *container);
}

}  // namespace content
