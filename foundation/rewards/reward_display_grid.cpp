/*
 * Turns a list of rewards into cells, creating one, filling in its icon and its amount or time,
 * and waiting for its entrance before starting the next. Init must run before LoadIcon, because it
 * loads the repository that maps reward types to icon keys; DisplayRewardsAsync calls it itself.
 * Timed rewards are formatted as Persian text, with wording that depends on whether the claim
 * panel is showing them.
 */
#include "foundation/rewards/reward_display_grid.h"

#include "foundation/utils/localization_utils.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/engine/world.h"

namespace foundation {
namespace {

struct Units {
  const char* hours;
  const char* minutes;
  const char* seconds;
  const char* joiner;
};
constexpr Units kClaimPanelUnits{"ساعت", "دقیقه", "ثانیه", " و "};
constexpr Units kShortUnits{"س", "د", "ث", " "};

std::string P(int n) {
  return LocalizationUtils::ToPersianNumbers(std::to_string(n));
}

}  // namespace

void RewardDisplayGrid::Init(int baseRewardType) {
  auto& assets = engine::World::Current().assets();
  if (!_keyRepo) _keyRepo = assets.Load<RewardPopupAssetKeyRepo>(KeyRepoKey);
  // A kind other than 1 or 2 leaves the template name empty, so a later call with a valid kind can
  // still set it.
  if (_baseReward.empty() && (baseRewardType == 1 || baseRewardType == 2)) {
    const std::string key = baseRewardType == 1 ? "Base-Reward" : "Base-Reward2";
    assets.GetTemplate(key);  // throws for a template that is not registered
    _baseReward = key;
  }
}

std::shared_ptr<engine::Sprite> RewardDisplayGrid::LoadIcon(RewardType type) {
  return engine::World::Current().assets().Load<engine::Sprite>(_keyRepo->RewardKeyCollection.at(type));
}

// Splits the seconds by integer division. For example, 3725 gives 3725 / 3600 = 1 hour, (3725 /
// 60) % 60 = 2 minutes and 3725 % 60 = 5 seconds, while 7200 gives only "2" and the hour unit,
// with no joiner.
std::string RewardDisplayGrid::TimedRewardText(int t, bool isClaimRewardPanel) {
  const Units& u = isClaimRewardPanel ? kClaimPanelUnits : kShortUnits;
  if (t < 60) return t > 0 ? P(t) + u.seconds : u.seconds;
  std::string text;
  if (t < 3600) {
    text = P(t / 60) + " " + u.minutes;
  } else {
    text = P(t / 3600) + " " + u.hours;
    if ((t / 60) % 60 != 0) text += u.joiner + P((t / 60) % 60) + " " + u.minutes;
  }
  if (t % 60 != 0) text += u.joiner + P(t % 60) + " " + u.seconds;
  return text;
}

void RewardDisplayGrid::ApplyTimerValueForTimedReward(RewardView& view, int totalSeconds,
                                                      bool isClaimRewardPanel) {
  engine::Debug::Log("total seconds " + std::to_string(totalSeconds));
  // Below a minute the number and its unit are passed separately. From 60 up the text already
  // contains the numbers, so the value passed is 0: 125 goes out as 0 plus the text for 2 minutes
  // and 5 seconds.
  if (totalSeconds < 60)
    view.ChangeValue(totalSeconds, textColor, (isClaimRewardPanel ? kClaimPanelUnits : kShortUnits).seconds);
  else
    view.ChangeValue(0, textColor, TimedRewardText(totalSeconds, isClaimRewardPanel));
}

// Takes the list by value because the coroutine still needs it after each wait, when the caller's
// copy may be gone.
engine::Task<> RewardDisplayGrid::DisplayRewardsAsync(std::vector<ClaimRewardModel> rewards,
                                                      int baseRewardType, bool isClaimRewardPanel) {
  Init(baseRewardType);
  auto& assets = engine::World::Current().assets();
  for (auto& reward : rewards) {
    auto icon = LoadIcon(reward.Type);
    engine::RectTransform* parent = rewardsParent.Get();
    // Without a configured parent, the cells are placed under the grid's own object.
    engine::GameObject* cell =
        engine::Instantiate(_baseReward, parent ? &parent->gameObject() : &gameObject());
    RewardView* view = cell->GetComponent<RewardView>();
    if (!view) throw std::logic_error("the reward cell template " + _baseReward + " has no RewardView");
    if (baseRewardType == 1)
      view->ChangeIcon(icon, rewardBackGround);
    else if (baseRewardType == 2)
      view->ChangeIcon(icon, assets.Load<engine::Sprite>(RewardBackKey));
    view->ChangeIcon(icon, rewardBackGround);

    const int type = static_cast<int>(reward.Type);
    if (IsTimedReward(reward.Type)) {
      // Computed again here because a timed reward may arrive with only its duration filled in, as
      // the claim popup passes it.
      reward.value = reward.DurationSeconds();
      ApplyTimerValueForTimedReward(*view, reward.value, isClaimRewardPanel);
    } else if (type >= 0 && type <= 8) {
      view->ChangeValue(reward.value, textColor, "");
    } else {
      engine::Debug::LogWarning("Unhandled reward type: " + std::to_string(type));
    }
    // Waiting inside the loop makes the cells appear in turn: three rewards take about 3 × 0.6 =
    // 1.8 seconds.
    co_await engine::AwaitCompletion(engine::DOScale(&cell->transform(), 1.f, kCellEntranceSeconds));
  }
}

void RewardDisplayGrid::OnDestroy() {
  // The handle held here is this grid's one reference; dropping it releases the repository.
  _keyRepo.reset();
  _baseReward.clear();
}

}  // namespace foundation
