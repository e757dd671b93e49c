/*
 * Swaps the plus-one button for a badge and a count-down while an unlimited window is open, and
 * brings the button back afterwards. ShowUnlimitedState registers a named timer for the window's
 * end; when it fires, ShowNormalState runs and then the observer is told. The animations are
 * registered under known targets so that StopBadgeTweens can cut them short.
 */
#include "core_game/powerups/plus_one_view.h"

#include "core_game/model/level_config.h"
#include "core_game/services/core_game_services.h"
#include "foundation/clock/time_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/timer_manager.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/text.h"

namespace core_game {

using foundation::FoundationServices;
namespace {

// Accepts null, because the badge and the count-down are optional.
void SetScale(engine::RectTransform* t, float scale) {
  if (t) t->localScale = {scale, scale, scale};
}

}  // namespace

void PlusOneView::ShowUnlimitedState(engine::RectTransform& plusOne) {
  foundation::DataManager& data = *FoundationServices::DataManager();
  const int64_t end = data.UnlimitedPlusOneTime();
  // An end of zero or less means no window, and nothing on screen is changed.
  if (end <= 0) {
    _hasUnlimitedPlusOne = false;
    return;
  }
  // The end itself is already outside the window: with an end of 1000, time 999 is open and 1000
  // is closed.
  _hasUnlimitedPlusOne = FoundationServices::TimeManager()->GetEpochTime() < end;
  if (_hasUnlimitedPlusOne) {
    foundation::TimerManager& timers = *FoundationServices::TimerManager();
    // Clears a timer left under the same name by an earlier call before the new one is set.
    timers.RemoveTimer(kUnlimitedPlusOneTimer);
    engine::Ref<PlusOneView> self = this;
    engine::Ref<engine::RectTransform> button = &plusOne;
    timers.SetTimer(kUnlimitedPlusOneTimer, end, [self, button] {
      PlusOneView* view = self.Get();
      if (!view) return;
      // The timer has fired, so OnDestroy has nothing left to remove. The observer comes last and
      // finds the button's return already under way.
      view->_ownsTimer = false;
      if (engine::RectTransform* b = button.Get()) view->ShowNormalState(*b);
      if (view->onUnlimitedEnded) view->onUnlimitedEnded();
    });
    _ownsTimer = true;
  }

  engine::RectTransform* badge = unlimitedParent.Get();
  engine::RectTransform* countDown = timerText.Get() ? &timerText.Get()->transform() : nullptr;
  SetScale(badge, 1);
  SetScale(countDown, 0);
  SetScale(&plusOne, 0);
  // The badge shows for two seconds, then gives way to the count-down.
  engine::Sequence sequence = engine::DOTween::Sequence();
  // Ties the sequence to this view, which is how StopBadgeTweens finds it.
  sequence.SetTarget(this);
  sequence.AppendInterval(2);
  if (badge) sequence.Append(engine::DOScale(badge, 0.0f, 0.5f).SetEase(engine::Ease::OutBack));
  sequence.AppendInterval(0.5f);
  // With both parts present the count-down reaches full size after 2 + 0.5 + 0.5 + 0.8 = 3.8
  // seconds.
  if (countDown) sequence.Append(engine::DOScale(countDown, 1.0f, 0.8f).SetEase(engine::Ease::OutBack));
}

void PlusOneView::ShowNormalState(engine::RectTransform& plusOne) {
  // Must come first: a sequence still running would scale the count-down up again after it is
  // hidden.
  StopBadgeTweens();
  engine::RectTransform* badge = unlimitedParent.Get();
  engine::RectTransform* countDown = timerText.Get() ? &timerText.Get()->transform() : nullptr;
  SetScale(badge, 0);
  SetScale(countDown, 0);
  if (auto level = CoreGameServices::ActiveLevelConfig()) level->TileBarSize = kNormalTileBarSize;
  if (badge) engine::DOScale(badge, 0.0f, 0.5f).SetEase(engine::Ease::InBack);
  if (countDown) engine::DOScale(countDown, 0.0f, 0.5f).SetEase(engine::Ease::InBack);
  engine::DOScale(&plusOne, 1.0f, 1.0f).SetEase(engine::Ease::InBack);
}

void PlusOneView::StopBadgeTweens() {
  engine::DOTween::Kill(this);
  if (engine::RectTransform* badge = unlimitedParent.Get()) engine::DOTween::Kill(badge);
  if (engine::Text* text = timerText.Get()) engine::DOTween::Kill(&text->transform());
}

// The timer name is shared by all views of this class, so a view that set no timer leaves it
// alone.
void PlusOneView::OnDestroy() {
  // A pending window end must never act on a view that is gone.
  if (_ownsTimer)
    if (auto timers = FoundationServices::TimerManager()) timers->RemoveTimer(kUnlimitedPlusOneTimer);
  PersianDigitalTimerView::OnDestroy();
}

}  // namespace core_game
