/*
 * Turns a rank's rewards into tooltip items, finding each icon through a repository asset that
 * maps reward types to sprite keys. Initialize loads that asset and OnDestroy releases it.
 */
#include "live_ops/leaderboard/leaderboard_gift_box.h"

#include <stdexcept>

#include "foundation/rewards/reward_popup_asset_key_repo.h"
#include "live_ops/leaderboard/leaderboard_gift.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace live_ops {

namespace {
constexpr const char* kRepoKey = "RewardPopupAssetKeyRepo";
}

void LeaderboardGiftBox::Initialize(const std::vector<foundation::ClaimRewardModel>& rewards) {
  engine::World::Current().assets().Load<foundation::RewardPopupAssetKeyRepo>(kRepoKey);
  // Set before the loop, so the asset is still released when a reward throws; a box that was never
  // initialized releases nothing.
  _loaded = true;
  for (const auto& reward : rewards) HandleIcon(reward);
}

void LeaderboardGiftBox::HandleIcon(const foundation::ClaimRewardModel& reward) {
  engine::Assets& assets = engine::World::Current().assets();
  auto repo = assets.Load<foundation::RewardPopupAssetKeyRepo>(kRepoKey);
  auto key = repo->RewardKeyCollection.find(reward.Type);
  // Thrown before the item is created, so an unknown type leaves no half-filled item; those of
  // earlier rewards remain.
  if (key == repo->RewardKeyCollection.end()) throw std::out_of_range("no icon for a reward type");
  auto texture = assets.Load<engine::Sprite>(key->second);
  engine::GameObject* item = engine::Instantiate(LeaderboardGift::TemplateKey, rewardsRectTransform.Get());
  auto* gift = item->GetComponent<LeaderboardGift>();
  gift->ChangeIcon(texture);
  gift->ChangeValue(reward.value);
}

void LeaderboardGiftBox::OnDestroy() {
  if (_loaded) engine::World::Current().assets().Release<foundation::RewardPopupAssetKeyRepo>(kRepoKey);
}

}  // namespace live_ops
