/*
 * Counts down to a server time while the edit-number button stays locked under a shrinking cover.
 * Run locks the controls and repeats Tick, which reads the online clock, redraws and waits a
 * second. The view is passed by value as a set of references, each tested before use, so a
 * destroyed control is skipped.
 */
#include "online/phone_auth/phone_code_count_down.h"

#include <exception>
#include <string>

#include "foundation/clock/time_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/date_time.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/time_utils.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace online {

void PhoneCodeCountDown::Unlock() const {
  if (engine::Image* cover = editPhoneNumberButtonDarkCover.Get()) cover->fillAmount = 0;
  if (engine::Button* edit = editPhoneNumberButton.Get()) edit->interactable = true;
}

engine::Task<bool> PhoneCodeCountDown::Run(PhoneCodeCountDown view, int64_t retryTicks,
                                           std::function<bool()> isCurrent) {
  auto time = foundation::FoundationServices::TimeManager();
  int64_t now = co_await time->GetOnlineEpochTime();
  // Fixed once as the full length that Tick measures against. With 600,000,000 ticks in total and
  // 150,000,000 remaining, the cover is filled to 0.25.
  const int64_t total = retryTicks - now;
  // Checked after every wait: once superseded, the newer count-down owns the controls.
  if (!isCurrent()) co_return false;
  if (engine::Image* cover = view.editPhoneNumberButtonDarkCover.Get()) cover->fillAmount = 1;
  if (engine::Button* edit = view.editPhoneNumberButton.Get()) edit->interactable = false;
  // If the retry time has already passed, the loop is skipped and the controls are unlocked at
  // once.
  while (now < retryTicks) {
    try {
      now = co_await Tick(view, retryTicks, total);
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("Phone code count-down: ") + e.what());
      view.Unlock();
      if (engine::Text* text = view.timerText.Get()) text->text = kTimeError;
    }
    // Without this check, a stale count-down could unlock controls that a newer one has just
    // locked.
    if (!isCurrent()) co_return false;
  }
  view.Unlock();
  if (engine::GameObject* holder = view.timerHolder.Get()) holder->SetActive(false);
  co_return true;
}

engine::Task<int64_t> PhoneCodeCountDown::Tick(PhoneCodeCountDown view, int64_t retryTicks,
                                               int64_t totalTicks) {
  auto time = foundation::FoundationServices::TimeManager();
  int64_t now = co_await time->GetOnlineEpochTime();
  int64_t remaining = retryTicks - now;
  // The controls are freed here as soon as time is up; Run sees the end only after the delay
  // below, about a second later.
  if (remaining <= 0) {
    view.Unlock();
    if (engine::GameObject* holder = view.timerHolder.Get()) holder->SetActive(false);
  } else {
    if (engine::Text* text = view.timerText.Get())
      text->text = foundation::LocalizationUtils::ToPersianNumbers(
          foundation::TimeUtils::PersianNameTimeSpanToString(foundation::TimeSpan{remaining}));
    if (engine::Image* cover = view.editPhoneNumberButtonDarkCover.Get())
      cover->fillAmount = totalTicks > 0 ? float(double(remaining) / double(totalTicks)) : 0.f;
  }
  // This wait paces Run's loop. The time returned was read before it, so it is about a second old.
  co_await engine::Delay(1.0);
  co_return now;
}

}  // namespace online
