/*
 * Runs a shop item that gives coins once a day, judged by online time instead of the device clock.
 * StartFlow hides the item until the server reports healthy, then compares today's day code with
 * the stored one to choose between a countdown and the ready look. Claim makes the comparison
 * again before it pays, stores the new day and starts the countdown, whose end calls
 * GoReadyToClaimState.
 */
#include "home/shop/daily_free_coin_handler.h"

#include "foundation/clock/time_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/format_error.h"
#include "foundation/utils/time_utils.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/services/home_services.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace home {

void DailyFreeCoinHandler::Start() {
  engine::Spawn(this, StartFlow());
}

// Needs _config, so it may be called only after StartFlow has loaded it. A value that cannot be
// parsed counts as 0, the same as no claim stored.
int64_t DailyFreeCoinHandler::StoredDay() const {
  try {
    return foundation::PrefManager::LoadLong(_config->saveKey, 0);
  } catch (const foundation::FormatError&) {
    return 0;
  }
}

void DailyFreeCoinHandler::SetShopDot(bool on) {
  if (auto manager = HomeServices::MainMenuManager()) manager->SetNotifOnMenuButton(MenuType::Shop, on);
}

engine::Task<> DailyFreeCoinHandler::StartFlow() {
  engine::Ref<DailyFreeCoinHandler> self(this);
  engine::GameObject& object = gameObject();
  // Hidden first, so the item does not flash up while the server is being asked. Without a gateway
  // healthy stays false and it remains hidden.
  object.SetActive(false);
  bool healthy = false;
  if (auto gateway = online::OnlineServices::NakamaManager())
    healthy = co_await gateway->GetServerHealth(2.5f);
  // Guards the object reference as well as this: both may be gone after a wait.
  if (!self.Get()) co_return;
  if (healthy) object.SetActive(true);

  // Loaded before the button is connected, since Claim and StoredDay both read it.
  _config = engine::World::Current().assets().Load<FreeCoinConfig>(FreeCoinConfig::Key);
  if (engine::Button* button = claimButton.Get())
    button->onClick.AddListener([this] {
      // Ignores taps while an earlier one is still waiting for the time.
      if (!_claiming) engine::Spawn(this, Claim());
    });

  const int64_t now = co_await foundation::FoundationServices::TimeManager()->GetOnlineEpochTime();
  if (!self.Get()) co_return;
  if (foundation::TimeUtils::GenerateTicksUniqueCode(now) == StoredDay()) {
    // The day's end brings the ready look back, also when the shop stays open across midnight.
    SetOnlineTimerOnManager(TimerKey, now + foundation::TimeUtils::GetTicksUntilEndOfDay(now), [self] {
      if (DailyFreeCoinHandler* h = self.Get()) h->GoReadyToClaimState();
    });
  } else {
    if (engine::GameObject* icon = notificationIcon.Get()) icon->SetActive(true);
    SetShopDot(true);
  }
  UpdateOnlineTimer(TimerKey);
}

engine::Task<> DailyFreeCoinHandler::Claim() {
  _claiming = true;
  engine::Ref<DailyFreeCoinHandler> self(this);
  const int64_t now = co_await foundation::FoundationServices::TimeManager()->GetOnlineEpochTime();
  if (!self.Get()) co_return;
  // Nothing below waits, so the rest of the claim finishes before another tap can start one. That
  // later tap then finds today's code already stored.
  _claiming = false;
  // With 101 stored, a code of 100 hides the item, 101 does nothing and 102 goes on to pay.
  const int64_t today = foundation::TimeUtils::GenerateTicksUniqueCode(now);
  const int64_t stored = StoredDay();
  if (today < stored) {
    // The clock is behind the last claim.
    gameObject().SetActive(false);
    co_return;
  }
  if (today == stored) co_return;
  auto* popup = foundation::FoundationServices::PopupManager()->ShowPopup<foundation::ClaimRewardPopup>(
      foundation::ClaimRewardPopup::PopupKey);
  if (!popup) co_return;
  {
    // The coins and the day of the claim land together.
    foundation::PrefManager::Transaction claim;
    popup->ClaimReward({{foundation::RewardType::coin, _config->reewardCoins, {}}},
                       foundation::RewardContext::Shop);
    // Leaves before the day is stored, so a reward that was not granted does not use up today's
    // claim.
    if (!popup->Granted()) co_return;
    foundation::PrefManager::SaveLong(_config->saveKey, today);
  }
  // A claim at 22:00 has two hours left in the day, so the timer finishes at midnight, not 24
  // hours after the claim.
  SetOnlineTimerOnManager(TimerKey, now + foundation::TimeUtils::GetTicksUntilEndOfDay(now), [self] {
    if (DailyFreeCoinHandler* h = self.Get()) h->GoReadyToClaimState();
  });
}

void DailyFreeCoinHandler::SetOnlineTimerOnManager(const std::string& timerType, int64_t finishTime,
                                                   std::function<void()> callback) {
  if (engine::Image* image = claimImage.Get()) image->color = {0.5f, 0.5f, 0.5f, 1};
  if (engine::GameObject* icon = notificationIcon.Get()) icon->SetActive(false);
  SetShopDot(false);
  // Spawned without this object as its owner, so the timer can outlast it. That is why the
  // callbacks passed in hold a Ref.
  engine::Spawn(foundation::FoundationServices::TimerManager()->SetOnlineTimer(timerType, finishTime,
                                                                               std::move(callback)));
}

// Changes only the look. Whether coins are paid still depends on the day comparison in Claim.
void DailyFreeCoinHandler::GoReadyToClaimState() {
  if (engine::Text* text = timerText.Get()) text->text = "دریافت";
  if (engine::Image* image = claimImage.Get()) image->color = {1, 1, 1, 1};
  if (engine::GameObject* icon = notificationIcon.Get()) icon->SetActive(true);
  SetShopDot(true);
}

void DailyFreeCoinHandler::GoClaimedState() {
  if (engine::Image* image = claimImage.Get()) image->color = {0.5f, 0.5f, 0.5f, 1};
}

}  // namespace home
