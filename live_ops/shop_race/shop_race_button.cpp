/*
 * Drives the shop race's button through its waiting, active and claim-reward looks. UpdateState
 * picks the look from the day the race started and from how far the player's score has risen above
 * the score saved at its start. New progress is animated from the amount last shown, and reaching
 * WinScore switches to the claim look. A tap opens the race popup, and taps are ignored until it
 * closes.
 */
#include "live_ops/shop_race/shop_race_button.h"

#include "foundation/clock/time_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/time_utils.h"
#include "live_ops/events/event_kit.h"
#include "live_ops/shop_race/shop_race_popup_handler.h"
#include "live_ops/shop_race/shop_race_token_generator.h"
#include "online/analytics/game_event_sender.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

namespace live_ops {

using foundation::FoundationServices;
using foundation::PrefManager;
using Tokens = ShopRaceTokenGenerator;

namespace {

std::string Persian(int value) {
  return foundation::LocalizationUtils::ToPersianNumbers(std::to_string(value));
}

void Show(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (engine::GameObject* object = part.Get()) object->SetActive(shown);
}

int64_t Now() {
  // The clock is initialised before it is read, on each call.
  std::shared_ptr<foundation::TimeManager> clock = FoundationServices::TimeManager();
  clock->InitTime();
  return clock->GetEpochTime();
}

}  // namespace

void ShopRaceButton::Awake() {
  _config = ActiveEventConfig<RaceEventConfig>();
  // Without an active race the button gets no tap listener and keeps its scene look.
  if (!_config) return;
  UpdateState();
  if (engine::Button* b = button.Get()) b->onClick.AddListener([this] { OnTap(); });
}

void ShopRaceButton::UpdateState() {
  if (!_config) return;
  const int64_t today = foundation::TimeUtils::GetStartOfDayEpoch(Now());
  // The stored value is compared with the start of today, so a race begun on an earlier day, or
  // none at all, puts the button in the waiting state.
  if (today != PrefManager::LoadLong(Tokens::InnerStartToken(), 0)) {
    SetButtonAsWaitingState(Tokens::InnerStartToken());
    return;
  }
  const int score = FoundationServices::DataManager()->PlayerScore();
  const int start = PrefManager::LoadInt(Tokens::GetCachedPayerScoreToken(), 0);
  const int shown = PrefManager::LoadInt(Tokens::GetLastPayerScoreProgressToken(), 0);
  // A start of 0 or less counts as not recorded, and the current score becomes the point progress
  // is measured from.
  if (start <= 0) {
    PrefManager::SaveInt(Tokens::GetCachedPayerScoreToken(), score);
    SetAsButtonActiveState(0);
  } else if (score == start + shown) {
    SetAsButtonActiveState(score - start);
  } else if (score > start + shown) {
    // The progress time and the progress shown land together.
    PrefManager::Transaction transaction;
    // With start 40, shown 2 and score 45, the animation runs from 2 to 5 and 5 is saved as shown;
    // the next call finds 45 == 40 + 5 and only redraws.
    engine::Spawn(this, ProgressButtonState(shown, score - start));
    PrefManager::SaveInt(Tokens::GetLastPayerScoreProgressToken(), score - start);
  }
  // A score below the start and the progress shown (older data restored) leaves the button as it is.
}

void ShopRaceButton::SetButtonAsWaitingState(const std::string& innerStartToken) {
  // Dropping the stored start day makes later checks keep choosing the waiting state until a new
  // start is saved.
  PrefManager::DeleteData(innerStartToken);
  if (auto* timer = timerView.Get()) timer->UpdateTimer(_config->eventId);
}

// Draws the progress without animation: state 3 of WinScore 10 sets the bar to 0.3. A state at or
// above WinScore goes on to the claim look, which hides the tab shown here.
void ShopRaceButton::SetAsButtonActiveState(int state) {
  if (auto* timer = timerView.Get()) timer->UpdateTimer(_config->eventId);
  Show(progressTab, true);
  if (engine::Slider* bar = progressBar.Get())
    bar->SetValueWithoutNotify(static_cast<float>(state) / static_cast<float>(_config->WinScore));
  if (engine::Text* number = progressNumber.Get()) number->text = Persian(state);
  if (state >= _config->WinScore) SetButtonAsClaimRewardState();
}

// Reached directly when the race is already won on redraw, or after the winning animation has
// ended.
void ShopRaceButton::SetButtonAsClaimRewardState() {
  if (auto* timer = timerView.Get()) timer->StopTimer(_config->eventId);
  if (engine::Text* caption = buttonTextMeshPro.Get()) caption->text = kCompleteCaption;
  Show(completeBar, true);
  Show(progressTab, false);
  if (engine::Slider* bar = progressBar.Get()) bar->SetValueWithoutNotify(1);
}

engine::Task<> ShopRaceButton::ProgressButtonState(int startOfProgress, int endOfProgress) {
  if (auto* timer = timerView.Get()) timer->UpdateTimer(_config->eventId);
  Show(progressTab, true);
  // Must stay ahead of the co_await below: the transaction opened in UpdateState can cover only
  // what runs before this coroutine first suspends.
  PrefManager::SaveLong(Tokens::GetPlayerLastProgressTimeToken(), Now());
  if (endOfProgress < _config->WinScore) {
    engine::Spawn(this, DoProgressAnimation(startOfProgress, endOfProgress));
    co_return;
  }
  // The animation is capped at the goal: with WinScore 10, progress from 3 to 12 is drawn from 3
  // to 10. The uncapped 12 is still what UpdateState saves.
  co_await DoProgressAnimation(startOfProgress, _config->WinScore);
  // Looked up after the wait, because the tab may have been destroyed while the bar was filling.
  // Without it the drop is skipped and the claim look applied at once.
  engine::GameObject* tab = progressTab.Get();
  if (!tab) {
    SetButtonAsClaimRewardState();
    co_return;
  }
  engine::RectTransform& t = tab->transform();
  engine::DOLocalMoveY(&t, t.localPosition().y - kTabDrop, kTabDropSeconds)
      .OnComplete([self = engine::Ref<ShopRaceButton>(this)] {
        if (ShopRaceButton* button = self.Get()) button->SetButtonAsClaimRewardState();
      });
}

// Runs the number and the bar side by side for the same time, but waits only for the bar. Without
// a bar it returns at once, even if the number is still counting.
engine::Task<> ShopRaceButton::DoProgressAnimation(int startOfProgress, int endOfProgress) {
  const float winScore = static_cast<float>(_config->WinScore);
  engine::Tween number;
  if (engine::Text* text = progressNumber.Get()) {
    // Shared by the tween's callbacks, which may run after this coroutine's locals are gone.
    auto value = std::make_shared<int>(startOfProgress);
    engine::Ref<engine::Text> target(text);
    number = engine::DOTween::To([value] { return *value; }, [value](int v) { *value = v; }, endOfProgress,
                                 kProgressSeconds);
    number.SetTarget(&text->gameObject()).SetEase(engine::Ease::Linear).OnUpdate([value, target] {
      if (engine::Text* t = target.Get()) t->text = Persian(*value);
    });
  }
  engine::Slider* bar = progressBar.Get();
  if (!bar) co_return;
  // The tween below takes its starting point from the slider's current value, so the bar has to be
  // set first. For 2 to 5 of 10 it fills from 0.2 to 0.5.
  bar->SetValueWithoutNotify(static_cast<float>(startOfProgress) / winScore);
  engine::Ref<engine::Slider> slider(bar);
  engine::Tween fill = engine::DOTween::To([slider] { return slider.Get() ? slider.Get()->value() : 0.f; },
                                           [slider](float v) {
                                             if (engine::Slider* s = slider.Get())
                                               s->SetValueWithoutNotify(v);
                                           },
                                           static_cast<float>(endOfProgress) / winScore, kProgressSeconds);
  fill.SetTarget(bar).SetEase(engine::Ease::Linear);
  co_await engine::AwaitCompletion(fill);
}

void ShopRaceButton::OnTap() {
  // Blocks a second popup while one is open; the flag is set only after a popup has really been
  // shown, so a failed attempt leaves the button usable.
  if (_isPlayingPopup || !_config) return;
  auto* popup = FoundationServices::PopupManager()->ShowPopup<ShopRacePopupHandler>(_config->mainPopupKey);
  if (!popup) return;
  _isPlayingPopup = true;
  engine::Ref<ShopRaceButton> self(this);
  // Any close handler the popup already has is kept and run first; replacing it outright would
  // lose that work.
  std::function<void()> before = std::move(popup->OnClose);
  popup->OnClose = [self, before] {
    if (before) before();
    // The popup can outlive the button, hence the check before the flag is lowered.
    if (ShopRaceButton* b = self.Get()) b->_isPlayingPopup = false;
  };
  online::SendToGameAnalyticsAndFirebase("EVE_Pillar_Button_Tap_" + std::to_string(_config->WinScore));
}

}  // namespace live_ops
