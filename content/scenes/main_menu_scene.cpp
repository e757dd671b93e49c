#include "content/scenes/main_menu_scene.h"

#include "app/composition/main_menu_container.h"
#include "content/ui/ui_kit.h"
#include "foundation/effects/visual_effect_player.h"
#include "foundation/hearts/heart_view.h"
#include "foundation/startup/camera_handler.h"
#include "home/main_menu/main_menu_controller.h"
#include "home/main_menu/main_menu_slide_controller.h"
#include "home/main_menu/main_menu_view.h"
#include "home/widgets/main_menu_music_player.h"
#include "home/widgets/main_menu_sub_container.h"
#include "live_ops/duel/duel_reward_claimer.h"
#include "live_ops/events/event_activation_controller.h"
#include "live_ops/progress/event_progress_track_controller.h"
#include "online/recovery/game_recovery_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/horizontal_layout_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "platform/engine/ui/scroll_rect.h"

namespace content {

using namespace engine;

namespace {

constexpr float kTabBarHeight = 230;

// Stretched across its parent's width, `height` tall, at the bottom (or the top).
void PinEdge(RectTransform& t, float height, bool top) {
  t.anchorMin = {0, top ? 1.f : 0.f};
  t.anchorMax = {1, top ? 1.f : 0.f};
  t.pivot = {0.5f, top ? 1.f : 0.f};
  t.sizeDelta = {0, height};
  t.anchoredPosition = {0, 0};
}

}  // namespace

void BuildMainMenuScene(Scene&) {
  // Created first: the scene's other components read or fill its fields when they are created.
  auto* container = GameObject::Create("MainMenuContainer")->AddComponent<foundation::MainMenuContainer>();
  // After the container, whose recovery manager it starts.
  GameObject::Create("GameRecoveryController")->AddComponent<online::GameRecoveryController>();
  GameObject::Create("Main Camera")->AddComponent<foundation::CameraHandler>();

  GameObject* canvas = GameObject::Create("MainMenuCanvas");
  ui::MakeScreenCanvas(*canvas, 0);
  ui::Fill("Background", canvas)->AddComponent<Image>()->color = Color::Hex(0xF6E7C8);
  GameObject* viewObject = ui::Fill("MainMenuView", canvas);
  auto* view = viewObject->AddComponent<home::MainMenuView>();
  view->canvasGroup = viewObject->AddComponent<CanvasGroup>();
  container->_mainMenuView = view;

  // The pager: pages side by side in a content strip that slides sideways above the tab bar.
  GameObject* pager = ui::Fill("Pager", viewObject);
  RectTransform& pt = pager->transform();
  pt.sizeDelta = {0, -kTabBarHeight};
  pt.anchoredPosition = {0, kTabBarHeight / 2};
  pager->AddComponent<Image>()->color = {1, 1, 1, 0};
  pager->AddComponent<RectMask2D>();
  GameObject* content = GameObject::Create("MenuContent", pager);
  RectTransform& ct = content->transform();
  ct.anchorMin = {0, 0};
  ct.anchorMax = {0, 1};
  ct.pivot = {0, 0.5f};
  ct.sizeDelta = {0, 0};
  auto* row = content->AddComponent<HorizontalLayoutGroup>();
  row->childForceExpandWidth = false;
  auto* scroll = pager->AddComponent<ScrollRect>();
  scroll->content = &ct;
  scroll->vertical = false;
  // No glide after a swipe: the pager snaps to a page as soon as the finger lifts.
  scroll->inertia = false;
  auto* slide = pager->AddComponent<home::MainMenuSlideController>();
  slide->content = &ct;
  slide->scrollRect = scroll;
  view->menuContent = &ct;
  view->viewPort = &pt;
  view->scrollRect = scroll;

  // The tab bar, one button per page, with the highlight that slides under the active one.
  GameObject* bar = GameObject::Create("TabBar", viewObject);
  PinEdge(bar->transform(), kTabBarHeight, false);
  bar->AddComponent<Image>()->color = ui::kNightBlue;
  GameObject* buttons = ui::Fill("Buttons", bar);
  auto* tabs = buttons->AddComponent<HorizontalLayoutGroup>();
  tabs->childForceExpandWidth = true;
  GameObject* highlight = ui::Child("Highlight", buttons, {0, 0}, {250, 200});
  highlight->AddComponent<LayoutElement>()->ignoreLayout = true;
  ui::AddImage(highlight, "ui/button");
  view->menuButtonPlace = &buttons->transform();
  view->previewImage = &highlight->transform();

  // The heart widget, top right over every page, handed to the hearts by the menu's sub-container.
  GameObject* hearts = Instantiate("HeartView", viewObject);
  RectTransform& t = hearts->transform();
  t.anchorMin = t.anchorMax = t.pivot = {1, 1};
  t.anchoredPosition = {-40, -60};
  hearts->AddComponent<home::MainMenuSubContainer>()->heartView =
      hearts->GetComponent<foundation::HeartView>();

  // Last in the canvas, so effects played here (the reward confetti) draw over the menu.
  container->_visualEffectPlayer =
      ui::Child("VisualEffectPlayer", canvas, {0, 0}, {0, 0})->AddComponent<foundation::VisualEffectPlayer>();

  // Builds the pager from "MainMenuConfig" when it starts, and owns the back key.
  GameObject::Create("MainMenuController")->AddComponent<home::MainMenuController>();
  GameObject::Create("MainMenuMusicPlayer")->AddComponent<home::MainMenuMusicPlayer>();
  // Checks the live-ops events each time the menu is made; their buttons wait for the home page's bars.
  GameObject::Create("EventActivationController")->AddComponent<live_ops::EventActivationController>();
  GameObject::Create("EventProgressShowController")->AddComponent<live_ops::EventProgressShowController>();
  GameObject::Create("DuelRewardClaimer")->AddComponent<live_ops::DuelRewardClaimer>();
}

}  // namespace content
