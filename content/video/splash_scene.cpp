/*
 * Builds a scene that does nothing but play one clip. The plain background comes first, then the
 * object carrying the popup components, and last the popup itself, which is shown and told to
 * play.
 */
#include "content/video/splash_scene.h"

#include "content/ui/ui_kit.h"
#include "app/composition/main_container.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_previewer.h"
#include "foundation/video/video_player_popup.h"
#include "platform/engine/task.h"
#include "platform/engine/ui/image.h"

namespace content {
namespace {

constexpr float kFadeDuration = 0.5f;

void BuildSplashScene(engine::Scene&) {
  engine::GameObject* canvas = engine::GameObject::Create("SplashCanvas");
  ui::MakeScreenCanvas(*canvas, 0);
  ui::Fill("Background", canvas)->AddComponent<engine::Image>()->color = ui::kNightBlue;
  engine::GameObject* popups = engine::GameObject::Create("PopupDisplay");
  popups->AddComponent<foundation::PopupPreviewer>();
  popups->AddComponent<foundation::PopupManagementController>();
  auto* popup = foundation::MainContainer::PopupManager()->ShowPopup<foundation::VideoPlayerPopup>(
      foundation::VideoPlayerPopup::PopupKey);
  // The popup owns the playback task, so the builder returns at once instead of waiting for the
  // clip, and kFadeDuration goes along as the second argument.
  engine::Spawn(popup, popup->PlayVideoClip(kSplashVideoName, kFadeDuration));
}

}  // namespace

void RegisterSplashScene(engine::SceneManager& scenes) {
  scenes.Register("Splash", -1, BuildSplashScene);
}

}  // namespace content
