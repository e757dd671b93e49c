#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"

namespace gift_code_tool {

// What a gift code's storage object is written with: any player reads it by its key (2), and only its
// owner, the server, may change it (1).
inline constexpr int kPermissionRead = 2;
inline constexpr int kPermissionWrite = 1;

// "TYPE=AMOUNT": a reward name of the game ("coin", "MagnetPowerup", ...) and a count, or for the timed
// rewards (UnlimitedHeart, UnlimitedPlusOne) a duration in seconds. None, with the reason, otherwise.
std::optional<foundation::ClaimRewardModel> ParseReward(std::string_view text, std::string& error);

// The code's value as the game reads it: {"rewards": [...]}.
std::string CodeValue(const std::vector<foundation::ClaimRewardModel>& rewards);
// CodeValue's text written once more as a JSON string, ready to paste where a JSON string is expected.
std::string ExtractJson(const std::vector<foundation::ClaimRewardModel>& rewards);
// The code's object as kashi-devserver's --seed file and its admin storage route take it.
nlohmann::json SeedEntry(const std::string& collection, const std::string& code,
                         const std::vector<foundation::ClaimRewardModel>& rewards);

// Writes the entry through the devserver's admin storage route (PUT /devserver/storage) at `serverUrl`
// ("http://HOST:PORT"), authorised by `adminKey`. False, with the reason, when it was not written.
bool GenerateCode(const std::string& serverUrl, const std::string& adminKey, const nlohmann::json& entry,
                  std::string& error);

}  // namespace gift_code_tool
