#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "live_ops/events/base_live_ops_event_config.h"
#include "live_ops/events/remote_event_config_loader.h"

namespace live_ops {

// How one of the offer's items looks: special items stand apart, larger.
struct SpecialRewardItemModel {
  bool isSpecial = false;
  std::string icon;    // sprite key
  std::string ribbon;  // sprite key

  bool IsSpecial() const { return isSpecial; }
  const std::string& Icon() const { return icon; }
  const std::string& Ribbon() const { return ribbon; }
};
KASHI_JSON_RECORD(SpecialRewardItemModel, isSpecial, icon, ribbon)

// The special offer: a live-ops event that sells one store product. Its items are what the popup
// shows, in their stored order; what a purchase grants is the product's payouts.
struct SpecialOfferConfig : BaseLiveOpsEventConfig {
  static constexpr const char* kClassName = "Features.SpecialOffer.Script.Model.SpecialOfferConfig";

  // Stored as the dictionaries are, {"items":[{"Key":item,"Value":reward},...]}.
  std::vector<std::pair<SpecialRewardItemModel, foundation::ClaimRewardModel>> purchaseReward;

  const std::vector<std::pair<SpecialRewardItemModel, foundation::ClaimRewardModel>>& PurchaseReward() const {
    return purchaseReward;
  }
  std::string ExportConfig() const override;
};

template <class BasicJsonType>
void to_json(BasicJsonType& json, const SpecialOfferConfig& c) {
  to_json(json, static_cast<const BaseLiveOpsEventConfig&>(c));
  json["purchaseReward"] = foundation::JsonSerializationUtility::ItemsToJson<BasicJsonType>(c.purchaseReward);
}

template <class BasicJsonType>
void from_json(const BasicJsonType& json, SpecialOfferConfig& c) {
  from_json(json, static_cast<BaseLiveOpsEventConfig&>(c));
  foundation::JsonSerializationUtility::ReadItems(json, "purchaseReward", c.purchaseReward);
}

class SpecialOfferConfigLoader : public RemoteEventConfigLoader<SpecialOfferConfig> {
 public:
  static constexpr const char* kClassName = "Features.SpecialOffer.Script.Model.SpecialOfferConfigLoader";
};

// The offer's one preference key, which its activation conditions may name.
class SpecialOfferTokenGenerator {
 public:
  static std::string CanBeActive() { return "Special_can_be_active_token"; }
  static std::vector<std::string> GetAllTokens() { return {CanBeActive()}; }
  static void ClearAllTokensData();
};

}  // namespace live_ops
