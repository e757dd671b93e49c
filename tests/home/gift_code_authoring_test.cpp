// The gift-code authoring program's parts: the rewards it reads from its command line and the texts it
// writes for the server.
#include "tools/gift_code/gift_code_authoring.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/utils/json_serialization_utility.h"
#include "home/gift_code/gift_code_model.h"

namespace {

using foundation::RewardType;

// Covers both directions of the authoring tool: command-line text such as "coin=500" becoming a
// reward, and rewards becoming the texts that go to the server. The first test runs a table of
// good and bad texts through ParseReward. The second passes parsed rewards to SeedEntry and
// ExtractJson, then decodes the result through GiftCodeModel, so a mismatch between writer and
// reader shows up here.
TEST(GiftCodeAuthoringTest, RewardsAreGameNamesWithACountOrSeconds) {
  struct Case {
    const char* text;
    bool valid;
    RewardType type = RewardType::coin;
    int value = 0;
    int hours = 0, minutes = 0, seconds = 0;
  };
  // A plain reward puts its number in value; an unlimited one leaves value at 0 and splits its
  // seconds, so 5430 is 3600 + 1800 + 30, or 1 hour, 30 minutes and 30 seconds. The refused texts
  // have no amount, an unknown name, a negative amount, trailing text, or a number too large for a
  // 32-bit int.
  const Case cases[] = {
      {"coin=500", true, RewardType::coin, 500, 0, 0, 0},
      {"MagnetPowerup=3", true, RewardType::MagnetPowerup, 3, 0, 0, 0},
      {"UnlimitedHeart=5430", true, RewardType::UnlimitedHeart, 0, 1, 30, 30},
      {.text = "coin", .valid = false},
      {.text = "Coins=5", .valid = false},
      {.text = "coin=-5", .valid = false},
      {.text = "coin=5x", .valid = false},
      {.text = "coin=99999999999", .valid = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto reward = gift_code_tool::ParseReward(c.text, error);
    ASSERT_EQ(reward.has_value(), c.valid) << error;
    if (!reward) {
      // A refusal must carry a message as well as an empty result.
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(reward->Type, c.type);
    EXPECT_EQ(reward->value, c.value);
    EXPECT_EQ(reward->duration.hours, c.hours);
    EXPECT_EQ(reward->duration.minutes, c.minutes);
    EXPECT_EQ(reward->duration.seconds, c.seconds);
  }
}

// What the tool writes is what the game reads back, with the permissions that keep a code public to
// read and closed to clients' writes.
TEST(GiftCodeAuthoringTest, TheWrittenCodeReadsBackAsTheGameReadsIt) {
  std::string error;
  const std::vector<foundation::ClaimRewardModel> rewards = {
      *gift_code_tool::ParseReward("coin=500", error),
      *gift_code_tool::ParseReward("UnlimitedPlusOne=60", error)};
  const nlohmann::json entry = gift_code_tool::SeedEntry("GiftCode", "NOWRUZ", rewards);
  EXPECT_EQ(entry["collection"], "GiftCode");
  EXPECT_EQ(entry["key"], "NOWRUZ");
  EXPECT_EQ(entry["permission_read"], 2);
  EXPECT_EQ(entry["permission_write"], 1);
  // The entry's value is a string holding JSON, not a nested object, so it is taken out as text
  // and parsed on its own.
  auto stored = foundation::JsonSerializationUtility::Deserialize<home::GiftCodeModel>(
      entry["value"].get<std::string>());
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->rewards.size(), 2u);
  EXPECT_EQ(stored->rewards[0].value, 500);
  // The 60 seconds given above arrive as one whole minute.
  EXPECT_EQ(stored->rewards[1].duration.minutes, 1);
  EXPECT_TRUE(stored->HoldsOnlyGrantableRewards());

  // The value is encoded twice here: one parse removes the outer quotes and escapes and must give
  // exactly the text that SeedEntry stored.
  const std::string extracted = gift_code_tool::ExtractJson(rewards);
  ASSERT_EQ(extracted.front(), '"');
  EXPECT_EQ(nlohmann::json::parse(extracted).get<std::string>(), entry["value"].get<std::string>())
      << "the value once more as a JSON string";
}

}  // namespace
