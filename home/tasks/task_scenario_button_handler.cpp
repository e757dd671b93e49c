/*
 * Runs a task button from its creation to its removal. Awake subscribes to the scenario manager's
 * play notifications, then reserves a task and step; a button that gets none destroys itself. The
 * reserved model gives the position, icon and cost. The button hides when a task starts and comes
 * back afterwards, unless the task is its own. A tap checks the stars, claims the turn, starts the
 * final fade and spawns the task on the scenario player, not on the button.
 */
#include "home/tasks/task_scenario_button_handler.h"

#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/rescale.h"
#include "foundation/utils/screen_metrics.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/play_entry/need_more_star_popup.h"
#include "home/services/home_services.h"
#include "home/tasks/game_task_scenario_manager.h"
#include "home/tasks/game_task_scenario_player.h"
#include "home/tasks/story_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace home {
namespace {

using foundation::FoundationServices;

int Stars() {
  auto& data = *FoundationServices::DataManager();
  data.Initialize();
  return data.PlayerStar();
}

}  // namespace

// The width cancels out of x, so both axes scale by h / 1920 (0.5625 is 1080 / 1920). On a 1080 ×
// 2400 screen the factor is 1.25, and the point (540, 960) becomes (675, 1200).
engine::Vec2 TaskScenarioButtonHandler::ButtonPosition(engine::Vec2 p, float w, float h) {
  return {p.x * (w / 1080.f) * (0.5625f / (w / h)), p.y * (h / 1920.f)};
}

void TaskScenarioButtonHandler::Awake() {
  foundation::Rescale::RescaleRecTransformByOne(mainButtonObjectRectTransform.Get());
  auto manager = StoryServices::Storage().gameTaskScenarioManager;
  if (manager) {
    _onPlay = manager->OnTaskScenarioPlay.Subscribe([this] { HideButton(); });
    _onAfterPlay = manager->OnAfterTaskScenarioPlay.Subscribe([this] { AppearButton(); });
  }
  SyncTaskScenarioButtonWithReservedData();
}

void TaskScenarioButtonHandler::OnDestroy() {
  // The subscribed lambdas hold a bare this, so they must be dropped before the component goes.
  _onPlay.Unsubscribe();
  _onAfterPlay.Unsubscribe();
  if (_cachedIcon) engine::World::Current().assets().Release(_cachedIcon);
  _cachedIcon.reset();
}

void TaskScenarioButtonHandler::SyncTaskScenarioButtonWithReservedData() {
  auto manager = StoryServices::Storage().gameTaskScenarioManager;
  auto reserved = manager ? manager->ReserveLastStackedActiveButtonsModel() : std::nullopt;
  // A missing manager and a manager with nothing to reserve end the same way.
  if (!reserved) {
    engine::Destroy(&gameObject());
    return;
  }
  _model = reserved->first;
  _step = reserved->second;
  SetLocalPos();
  SetIcon();
  if (engine::Text* cost = costText.Get())
    cost->text = foundation::LocalizationUtils::ToPersianNumbers(std::to_string(_model.Cost));
  if (engine::Button* b = button.Get())
    b->onClick.AddListener([this] { engine::Spawn(this, PlayTaskScenario()); });
  AppearButton();
}

void TaskScenarioButtonHandler::SetLocalPos() {
  // Only the width is known of the screen; the page keeps the reference shape.
  const float w = static_cast<float>(foundation::ScreenMetrics::Width());
  // A height derived from the width makes the scale w / 1080 on both axes: at width 720 the height
  // is 1280, and (540, 960) lands at (360, 640).
  const float h = w * 1920.f / 1080.f;
  if (engine::RectTransform* t = rectTransform.Get())
    t->anchoredPosition = ButtonPosition(_model.TaskScenarioButtonPos, w, h);
}

void TaskScenarioButtonHandler::SetIcon() {
  if (_model.IconKey.empty()) return;
  _cachedIcon = engine::World::Current().assets().Load<engine::Sprite>(_model.IconKey);
  if (engine::Image* image = icon.Get()) image->sprite = _cachedIcon;
}

void TaskScenarioButtonHandler::FadeTo(float alpha, bool destroyAfter) {
  engine::Ref<engine::CanvasGroup> group = canvasGroup;
  if (!group) return;
  engine::Ref<engine::GameObject> self = &gameObject();
  // Ends the earlier fade on this group, so that two tweens never pull alpha towards different
  // values.
  engine::DOTween::Kill(engine::Ref<engine::Object>(group));
  engine::Tween fade = engine::DOFade(
      engine::Ref<engine::Object>(group), [group] { return group ? group->alpha : 0.f; },
      [group](float a) {
        if (group) group->alpha = a;
      },
      alpha, FadeSeconds);
  if (destroyAfter)
    fade.OnComplete([self] {
      if (self) engine::Destroy(self.Get());
    });
}

void TaskScenarioButtonHandler::AppearButton() {
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->interactable = true;
  FadeTo(1, false);
  // The glow marks a task the player can pay for; the stars are read again at each appearance, as
  // they may have changed.
  if (engine::GameObject* glow = effect.Get(); glow && Stars() >= _model.Cost) glow->SetActive(true);
}

void TaskScenarioButtonHandler::HideButton() {
  // The button being played is already fading out for removal. Going on would replace that fade
  // with one that does not destroy the object at its end.
  if (_isActiveTaskScenarioHandler) return;
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->interactable = false;
  if (engine::GameObject* glow = effect.Get()) glow->SetActive(false);
  FadeTo(0, false);
}

void TaskScenarioButtonHandler::RemoveButton() {
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->interactable = false;
  FadeTo(0, true);
}

engine::Task<> TaskScenarioButtonHandler::PlayTaskScenario() {
  auto manager = StoryServices::Storage().gameTaskScenarioManager;
  if (!manager || _isActiveTaskScenarioHandler || manager->IsTaskPlaying()) co_return;
  // Checked before the turn is claimed, so a player short of stars gets the popup and the turn
  // stays free.
  if (Stars() < _model.Cost) {
    FoundationServices::PopupManager()->ShowPopup(NeedMoreStarPopup::PopupKey);
    co_return;
  }
  // The turn is taken before the first wait, so a second tap (on this button or another) finds it gone.
  if (!manager->TryClaimTaskTurn()) co_return;
  _isActiveTaskScenarioHandler = true;
  if (auto sounds = FoundationServices::SoundManager())
    co_await sounds->PlaySfx(foundation::SoundType::UseStars);
  if (auto menu = HomeServices::MainMenuManager()) menu->ChangeMenuTabLockState(true);
  RemoveButton();
  // Must stay shorter than the 0.37-second fade: the model and step are still read from this
  // object afterwards, and the end of the fade destroys it.
  co_await engine::Delay(0.2f);
  // The button is gone by now; the manager plays the task on its own.
  engine::Spawn(StoryServices::Storage().gameTaskScenarioPlayer, manager->PlayTaskScenario(_model, _step));
}

}  // namespace home
