#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/conditional_actions/action_condition_config.h"
#include "foundation/conditional_actions/i_condition_config_converter.h"
#include "foundation/rewards/claim_reward_model.h"
#include "foundation/utils/json_serialization_utility.h"

namespace home {

// One step of the referral programme: the players who must have entered the code, what it pays, and
// the sprite key of its icon on the bar (none: the template's own).
struct MilestoneConfig {
  std::string icon;
  int requiredReferrals = 0;
  std::vector<foundation::ClaimRewardModel> rewards;
};
KASHI_JSON_RECORD(MilestoneConfig, icon, requiredReferrals, rewards)

// The referral programme (configuration asset "ReferralCodeConfig"): while `Conditions` hold, the home
// screen has its shortcut; `periodicCondition` opens the popup by itself. `milestones` rise in
// requiredReferrals; only the rewards of `fixMilestones` are used, as the reward of a player who
// entered a code.
struct ReferralCodeConfig : foundation::ActionConditionConfig {
  static constexpr const char* Key = "ReferralCodeConfig";

  std::vector<MilestoneConfig> milestones;
  MilestoneConfig fixMilestones;
  std::shared_ptr<foundation::IConditionConfig> periodicCondition;
  std::string referralLogoKey;
};

// periodicCondition has the form of one element of a condition list: {"type": ..., "data": {...}}.
inline void from_json(const nlohmann::json& json, ReferralCodeConfig& config) {
  from_json(json, static_cast<foundation::ActionConditionConfig&>(config));
  using foundation::JsonSerializationUtility;
  JsonSerializationUtility::ReadMember(json, "milestones", config.milestones);
  JsonSerializationUtility::ReadMember(json, "fixMilestones", config.fixMilestones);
  JsonSerializationUtility::ReadMember(json, "referralLogoKey", config.referralLogoKey);
  config.periodicCondition.reset();
  if (auto it = json.find("periodicCondition"); it != json.end() && !it->is_null()) {
    auto read = foundation::IConditionConfigConverter::Read(nlohmann::json::array({*it}));
    if (!read.empty()) config.periodicCondition = read.front();
  }
}

}  // namespace home
