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
  BasicJsonType items = BasicJsonType::array();
  for (const auto& [item, reward] : c.purchaseReward) {
    BasicJsonType entry = BasicJsonType::object();
    entry["Key"] = item;
    entry["Value"] = reward;
    items.push_back(std::move(entry));
  }
  BasicJsonType wrapper = BasicJsonType::object();
  wrapper["items"] = std::move(items);
  json["purchaseReward"] = std::move(wrapper);
}

template <class BasicJsonType>
void from_json(const BasicJsonType& json, SpecialOfferConfig& c) {
  from_json(json, static_cast<BaseLiveOpsEventConfig&>(c));
  auto rewards = json.find("purchaseReward");
  if (rewards == json.end() || rewards->is_null()) return;
  auto items = rewards->find("items");
  if (items == rewards->end() || items->is_null()) return;
  if (!items->is_array()) throw std::invalid_argument("purchaseReward.items must be a list");
  c.purchaseReward.clear();
  for (const auto& entry : *items) {
    if (!entry.is_object())
      throw std::invalid_argument("purchaseReward.items holds an entry that is no object");
    std::pair<SpecialRewardItemModel, foundation::ClaimRewardModel> item;
    foundation::JsonSerializationUtility::ReadMember(entry, "Key", item.first);
    foundation::JsonSerializationUtility::ReadMember(entry, "Value", item.second);
    c.purchaseReward.push_back(std::move(item));
  }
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
