/*
 * Shows a divided reward and adds it to the player's balances. ClaimReward fills the texts and
 * then hands the list to SaveRewards, which is static so that WinStreakRun can credit a reward
 * even when no popup could be shown. SaveRewards first puts the whole list past CanSaveReward and
 * then writes the balances inside one preference transaction.
 */
#include "live_ops/win_streak/win_streak_reward_popup.h"

#include <string>

#include "foundation/player_data/data_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/enum_utils.h"
#include "foundation/utils/localization_utils.h"
#include "live_ops/win_streak/win_streak_run.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace live_ops {

using foundation::RewardType;

// References without a live object are skipped, so a popup with an unassigned button or profile
// still sets up the rest.
void WinStreakRewardPopup::Awake() {
  for (const engine::Ref<engine::Button>& ref : closeButtons)
    if (engine::Button* button = ref.Get()) button->onClick.AddListener([this] { Close(); });
  if (WinStreakPlayerProfile* profile = playerProfile.Get()) profile->SetupAsPlayer();
}

// The user count comes from the store, not from the caller, so this must run before the run's keys
// are cleared; afterwards the text would show 0.
void WinStreakRewardPopup::ClaimReward(const std::vector<foundation::ClaimRewardModel>& rewards,
                                       int coinAmount) {
  using foundation::LocalizationUtils;
  if (engine::Text* text = coinAmountText.Get())
    text->text = LocalizationUtils::ToPersianNumbers(std::to_string(coinAmount));
  if (engine::Text* text = userAmountText.Get())
    text->text =
        "جایزه ات با " +
        LocalizationUtils::ToPersianNumbers(std::to_string(WinStreakRun::RemainingUsersForReward())) +
        " نفر دیگر تقسیم شده است";
  SaveRewards(rewards);
}

// This list and the switch in SaveRewards must change together. A type allowed here without a case
// there would reach the empty default and vanish without a log entry.
bool WinStreakRewardPopup::CanSaveReward(RewardType type) {
  switch (type) {
    case RewardType::coin:
    case RewardType::CacheFromBarPowerup:
    case RewardType::CacheFromGamePowerup:
    case RewardType::MagnetPowerup:
    case RewardType::ShufflePowerup:
    case RewardType::PlusOnePowerup:
    case RewardType::ALLPopUp:
      return true;
    default:
      return false;
  }
}

bool WinStreakRewardPopup::SaveRewards(const std::vector<foundation::ClaimRewardModel>& rewards) {
  // The check is a separate pass so that a bad entry late in the list cannot leave earlier ones
  // credited: with a coin entry followed by an unsupported type, the coins are not added either.
  for (const foundation::ClaimRewardModel& reward : rewards)
    if (!CanSaveReward(reward.Type)) {
      engine::Debug::LogError("The win streak's reward holds the type " +
                              std::to_string(static_cast<int>(reward.Type)) +
                              ", which it cannot credit; nothing of it was credited");
      return false;
    }
  std::shared_ptr<foundation::DataManager> data = foundation::FoundationServices::DataManager();
  if (!data) return false;
  // Open until the function returns, so the setters below are committed together. On the win path
  // WinStreakRun::WinEvent already holds a transaction, and this one nests inside it.
  foundation::PrefManager::Transaction transaction;
  for (const foundation::ClaimRewardModel& reward : rewards) {
    const int v = reward.value;
    switch (reward.Type) {
      case RewardType::coin:
        // The balance is read again for each entry, so repeated types add up: 100 coins with
        // entries of 10 and 5 become 110 and then 115.
        data->SetPlayerCoin(data->PlayerCoin() + v);
        break;
      case RewardType::CacheFromBarPowerup:
        data->SetPlayerCacheFromBarPowerup(data->PlayerCacheFromBarPowerup() + v);
        break;
      case RewardType::CacheFromGamePowerup:
        data->SetPlayerCacheFromGamePowerup(data->PlayerCacheFromGamePowerup() + v);
        break;
      case RewardType::MagnetPowerup:
        data->SetPlayerMagnetPowerup(data->PlayerMagnetPowerup() + v);
        break;
      case RewardType::ShufflePowerup:
        data->SetPlayerShufflePowerup(data->PlayerShufflePowerup() + v);
        break;
      case RewardType::PlusOnePowerup:
        data->SetPlayerPlusOnePowerup(data->PlayerPlusOnePowerup() + v);
        break;
      // One entry credits the full value to each of four balances instead of splitting it: a value
      // of 2 adds 2 to each.
      case RewardType::ALLPopUp:
        data->SetPlayerPlusOnePowerup(data->PlayerPlusOnePowerup() + v);
        data->SetPlayerMagnetPowerup(data->PlayerMagnetPowerup() + v);
        data->SetPlayerCacheFromBarPowerup(data->PlayerCacheFromBarPowerup() + v);
        data->SetPlayerCacheFromGamePowerup(data->PlayerCacheFromGamePowerup() + v);
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace live_ops
