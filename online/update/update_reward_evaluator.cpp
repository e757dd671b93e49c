#include "online/update/update_reward_evaluator.h"

#include "foundation/prefs/pref_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace online {
namespace {

UpdateRewardEvaluator::RewardClaimer& Claimer() {
  static UpdateRewardEvaluator::RewardClaimer claimer;
  return claimer;
}

}  // namespace

void UpdateRewardEvaluator::SetRewardClaimer(RewardClaimer claimer) {
  Claimer() = std::move(claimer);
}

void UpdateRewardEvaluator::Evaluate() {
  _gameVersionDetail = engine::World::Current().assets().Load<GameVersionDetail>("GameVersionDetail");
  EvaluateReward(foundation::PrefManager::LoadInt(_currentBundleVersionCodeToken, 0));
}

void UpdateRewardEvaluator::EvaluateReward(int storedBundleVersion) {
  if (!_gameVersionDetail) return;
  int build = _gameVersionDetail->bundleVersion;
  if (storedBundleVersion == 0) {
    // First run on this device: nothing was updated, so there is nothing to reward.
    foundation::PrefManager::SaveInt(_currentBundleVersionCodeToken, build);
    return;
  }
  if (storedBundleVersion >= build) return;
  if (!Claimer()) {
    engine::Debug::LogWarning("Update reward due but no reward popup is installed; kept for a later run");
    return;
  }
  // The settled version and the grant land as one: a kill can neither lose the reward nor offer it twice.
  foundation::PrefManager::Transaction claim;
  foundation::PrefManager::SaveInt(_currentBundleVersionCodeToken, build);
  auto detail = std::move(_gameVersionDetail);
  Claimer()(kRewardTitle, detail->onUpdateGameRewards, foundation::RewardContext::Home);
  engine::World::Current().assets().Release(detail);
}

}  // namespace online
