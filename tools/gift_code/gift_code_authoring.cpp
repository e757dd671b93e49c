/*
 * Turns reward texts into a gift code's stored value and uploads it to the dev server. Parsed
 * rewards go through CodeValue, whose JSON text is shared by the extract and the seed entry;
 * GenerateCode sends such an entry. Failures come back as an empty result or false with the reason
 * in the error argument, which success leaves unchanged.
 */
#include "tools/gift_code/gift_code_authoring.h"

#include <httplib.h>

#include <charconv>
#include <limits>

#include "foundation/utils/enum_utils.h"
#include "foundation/utils/json_serialization_utility.h"
#include "home/gift_code/gift_code_model.h"

namespace gift_code_tool {

using foundation::ClaimRewardModel;
using foundation::RewardType;

std::optional<ClaimRewardModel> ParseReward(std::string_view text, std::string& error) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    error = "a reward is TYPE=AMOUNT: " + std::string(text);
    return std::nullopt;
  }
  const std::string_view name = text.substr(0, equals), amount = text.substr(equals + 1);
  std::optional<RewardType> type = foundation::EnumUtils<RewardType>::Parse(name);
  if (!type) {
    error = "no reward is called " + std::string(name);
    return std::nullopt;
  }
  int value = 0;
  auto [end, fault] = std::from_chars(amount.data(), amount.data() + amount.size(), value);
  // "12x" stops before the end, an empty amount or one beyond int sets the fault, and a minus sign
  // parses, so all three tests are needed.
  if (fault != std::errc() || end != amount.data() + amount.size() || value < 0) {
    error = "the amount of " + std::string(name) + " is not a whole number from 0 to " +
            std::to_string(std::numeric_limits<int>::max()) + ": " + std::string(amount);
    return std::nullopt;
  }
  ClaimRewardModel reward;
  reward.Type = *type;
  if (foundation::IsTimedReward(*type))
    reward.duration.SetTime(value / 86400, value / 3600 % 24, value / 60 % 60, value % 60);
  else
    reward.value = value;
  return reward;
}

std::string CodeValue(const std::vector<ClaimRewardModel>& rewards) {
  return foundation::JsonSerializationUtility::Serialize(home::GiftCodeModel{rewards});
}

std::string ExtractJson(const std::vector<ClaimRewardModel>& rewards) {
  // Serializes a second time: the JSON text becomes a quoted JSON string with its inner quotes
  // escaped.
  return nlohmann::json(CodeValue(rewards)).dump();
}

nlohmann::json SeedEntry(const std::string& collection, const std::string& code,
                         const std::vector<ClaimRewardModel>& rewards) {
  return {{"collection", collection},
          {"key", code},
          {"value", CodeValue(rewards)},
          {"permission_read", kPermissionRead},
          {"permission_write", kPermissionWrite}};
}

bool GenerateCode(const std::string& serverUrl, const std::string& adminKey, const nlohmann::json& entry,
                  std::string& error) {
  httplib::Client client(serverUrl);
  client.set_connection_timeout(5);
  client.set_read_timeout(5);
  // The explicit array call keeps the single entry in a list instead of leaving the braces to the
  // library's interpretation.
  const nlohmann::json body = {{"objects", nlohmann::json::array({entry})}};
  auto answer =
      client.Put("/devserver/storage", {{"X-Admin-Key", adminKey}}, body.dump(), "application/json");
  // An empty result means no HTTP response arrived, so this comes before the status is read.
  if (!answer) {
    error = "no answer from " + serverUrl + ": " + httplib::to_string(answer.error());
    return false;
  }
  if (answer->status != 200) {
    // The key is never echoed; the server's reason is.
    error = "the server answered " + std::to_string(answer->status) + ": " + answer->body;
    return false;
  }
  return true;
}

}  // namespace gift_code_tool
