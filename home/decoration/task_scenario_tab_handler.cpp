/*
 * Keeps the task buttons on a layer of their own that holds still while the menu pages scroll, and
 * shows it only on the Decoration page. Start moves the scenario player's buttons onto the layer,
 * rescales them and caches the viewport's centre. From then on each scroll event puts the layer
 * back at that point, and each tab change decides whether to fade it in or out.
 */
#include "home/decoration/task_scenario_tab_handler.h"

#include "foundation/utils/rescale.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/main_menu/main_menu_view.h"
#include "home/services/home_services.h"
#include "home/tasks/game_task_scenario_manager.h"
#include "home/tasks/game_task_scenario_player.h"
#include "home/tasks/story_services.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"

namespace home {

void TaskScenarioTabHandler::Awake() {
  // Hidden, and letting taps through to the page beneath, until the Decoration page is first shown.
  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    group->alpha = 0;
    group->interactable = group->blocksRaycasts = false;
  }
}

void TaskScenarioTabHandler::Start() {
  RelocateTaskScenarioCanvas();
  SetButtonsScale();
  CacheFixPosValue();
  if (MainMenuView* view = HomeServices::MainMenuView().Get())
    if (engine::ScrollRect* scroll = view->scrollRect.Get()) {
      // This listener is not removed in OnDestroy, so it holds a checked reference; the tab
      // subscription below is removed there and can capture this.
      engine::Ref<TaskScenarioTabHandler> self(this);
      scroll->onValueChanged.AddListener([self](engine::Vec2) {
        if (TaskScenarioTabHandler* me = self.Get()) me->FixPosition();
      });
    }
  if (auto& menu = HomeServices::MainMenuManager())
    _onTabChanged = menu->OnTabChanged.Subscribe([this] { ChangeTaskScenarioButtonsState(); });
  if (auto rooms = StoryServices::Storage().gameTaskScenarioManager) {
    rooms->CheckForInitialize();
    if (engine::Text* text = roomName.Get()) text->text = rooms->GameTaskScenarioConfig().roomName;
  }
  // No tab event comes for a page that is already current, so the state is brought up to date once
  // by hand.
  ChangeTaskScenarioButtonsState();
}

void TaskScenarioTabHandler::OnDestroy() {
  _onTabChanged.Unsubscribe();
}

void TaskScenarioTabHandler::RelocateTaskScenarioCanvas() {
  GameTaskScenarioPlayer* player = StoryServices::Storage().gameTaskScenarioPlayer.Get();
  engine::RectTransform* buttons = player ? player->GetTaskScenarioButtons() : nullptr;
  engine::RectTransform* layer = pageRectTransform.Get();
  if (!buttons || !layer) return;
  buttons->SetParent(layer, false);
  // With no offset from its parent, the button group follows wherever FixPosition puts the layer.
  buttons->SetLocalPosition({0, 0});
}

void TaskScenarioTabHandler::SetButtonsScale() {
  GameTaskScenarioPlayer* player = StoryServices::Storage().gameTaskScenarioPlayer.Get();
  engine::RectTransform* buttons = player ? player->GetTaskScenarioButtons() : nullptr;
  if (!buttons) return;
  // Covers the direct children present at this moment; buttons added later need another call.
  for (int i = 0; i < buttons->childCount(); ++i)
    foundation::Rescale::RescaleRecTransformByOne(buttons->GetChild(i));
}

void TaskScenarioTabHandler::CacheFixPosValue() {
  // The middle of the pager's viewport, where the page stands while it is shown.
  MainMenuView* view = HomeServices::MainMenuView().Get();
  // Read once, in world space. Without a view or viewport the cached point keeps its earlier
  // value, (0, 0) at first.
  if (engine::RectTransform* viewport = view ? view->viewPort.Get() : nullptr)
    _cachedPosition = viewport->WorldRect().center();
}

void TaskScenarioTabHandler::FixPosition() {
  if (engine::RectTransform* layer = pageRectTransform.Get()) layer->SetPosition(_cachedPosition);
}

void TaskScenarioTabHandler::ChangeTaskScenarioButtonsState() {
  auto& menu = HomeServices::MainMenuManager();
  if (!menu) return;
  const bool decoration = menu->GetCurrentMenuType() == MenuType::Decoration;
  // Acts on a change only. The flag starts false, which matches the hidden state set in Awake, so
  // starting on another page triggers no fade.
  if (decoration != _isActive) Show(decoration);
}

void TaskScenarioTabHandler::Show(bool shown) {
  // Recorded before the group is looked up, so IsActive follows the page even when there is no
  // group to fade.
  _isActive = shown;
  engine::CanvasGroup* group = canvasGroup.Get();
  if (!group) return;
  // Taps switch at once, not when the fade ends: a layer that is fading out already lets them
  // through.
  group->interactable = group->blocksRaycasts = shown;
  // Each fade runs its full range. A hide that comes while the layer is at 0.4 starts again from 1
  // and goes down to 0.
  group->alpha = shown ? 0.f : 1.f;
  engine::DOTween::Kill(engine::Ref<engine::Object>(group));
  engine::DOFade(group, shown ? 1.f : 0.f, FadeSeconds);
}

}  // namespace home
