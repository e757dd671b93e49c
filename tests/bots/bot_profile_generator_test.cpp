/*
 * Checks how random draws become a bot's nickname, avatar and frame. The fixture writes a small
 * catalogue to a private asset root, and the generator reads it from there while drawing from the
 * scripted random. The scripts therefore depend on the order of draws: category, then name, avatar
 * and frame indices. A draw outside the requested range throws, so the scripts also check the
 * bounds of each list.
 */
#include "live_ops/bots/bot_profile_generator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bots_fixture.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

using namespace bots_test;
using live_ops::BotProfileGenerator;
using live_ops::ProfileData;
using live_ops::RealPlayersCharacterState;

namespace {

namespace fs = std::filesystem;

// Two names, three avatars and two frames a category, each named after its category; the last name
// of adultWoman is Persian, so that its reordering shows.
std::string Catalogue() {
  // Entries carry their category and position, as in "boy-a3", so a wrong list or index can be
  // read straight from a failed comparison.
  std::string names, avatars, frames;
  for (const char* state : {"boy", "girl", "youngMan", "youngWoman", "adultMan", "adultWoman"}) {
    // The separator is empty only in the first round, while `names` has no text yet, which keeps
    // the JSON free of a leading comma.
    const std::string s = state, sep = names.empty() ? "" : ",";
    const std::string lastName = s == "adultWoman" ? "مهسا" : s + "-2";
    names += sep + "\"" + s + "\": [\"" + s + "-1\", \"" + lastName + "\"]";
    avatars += sep + "\"" + s + "\": [\"" + s + "-a1\", \"" + s + "-a2\", \"" + s + "-a3\"]";
    frames += sep + "\"" + s + "\": [\"" + s + "-f1\", \"" + s + "-f2\"]";
  }
  return "{\"CharacterNameCollection\": {" + names + "}, \"CharacterAvatarKeyCollection\": {" + avatars +
         "}, \"CharacterAvatarFrameKeyCollection\": {" + frames + "}}";
}

class BotProfileGeneratorTest : public BotsFixture {
 protected:
  void SetUp() override {
    BotsFixture::SetUp();
    // The process id keeps test processes that run side by side out of each other's directories.
    root = fs::temp_directory_path() / ("kashi_bot_profiles_" + std::to_string(::getpid()));
    fs::create_directories(root / "config");
    std::ofstream(root / "config" / "BotProfileDataRepo.json") << Catalogue();
    // The private directory is the only root, so the shipped catalogue cannot be picked up
    // instead.
    engine::World::Current().assets().SetRoots({root});
  }
  void TearDown() override {
    fs::remove_all(root);
    BotsFixture::TearDown();
  }
  fs::path root;
  // Shares the fixture's random, so a script set in a test feeds the generator directly.
  BotProfileGenerator generator{random};
};

// Indices 1, 2 and 1 are the last of two names, three avatars and two frames. A range that stopped
// one short would make the script throw.
TEST_F(BotProfileGeneratorTest, NamedDrawsReachEveryCategoryAndTheLastEntryOfEachList) {
  const std::vector<std::string> states = {"boy", "girl", "youngMan", "youngWoman", "adultMan", "adultWoman"};
  for (int category = 0; category < 6; ++category) {
    const std::string& s = states[category];
    random->ints = {category, 1, 2, 1};
    const ProfileData drawn = generator.GenerateRandomIdentity();
    const std::string name = s == "adultWoman" ? "اسهم" : s + "-2";
    EXPECT_EQ(drawn, (ProfileData{name, s + "-a3", s + "-f2"})) << s;
  }
  // One draw fewer than above, because the category is given and not drawn.
  random->ints = {0, 0, 0};
  EXPECT_EQ(generator.GenerateRandomIdentityByPersonality(RealPlayersCharacterState::adultWoman),
            (ProfileData{"adultWoman-1", "adultWoman-a1", "adultWoman-f1"}));
}

// An identity is unnamed when a draw from 0 to 99 is below the rate. At 35, a draw of 34 is
// unnamed and 35 is named; rate 0 names even the lowest draw, and rate 100 leaves even 99 unnamed.
TEST_F(BotProfileGeneratorTest, TheUnnamedRateDecidesEachIdentityByADrawBelowIt) {
  struct Row {
    int rate;
    int draw;
    const char* nickname;
  };
  // "بازیکن ۱۲۳۴۵" reordered for display.
  const char* unnamed = "۵۴۳۲۱ نکیزاب";
  const std::vector<Row> rows = {
      {0, 0, "adultWoman-1"}, {100, 99, unnamed}, {35, 34, unnamed}, {35, 35, "adultWoman-1"}};
  for (const Row& row : rows) {
    const bool named = std::string(row.nickname) != unnamed;
    // The rate's draw, then the category and the list indices (a name only when named), then the number.
    random->ints = named ? std::deque<int>{row.draw, 5, 0, 0, 0} : std::deque<int>{row.draw, 5, 0, 0, 12345};
    const ProfileData drawn = generator.GenerateRandomIdentityWithUnnameDatas(1, row.rate).at(0);
    EXPECT_EQ(drawn.Nickname, row.nickname) << row.rate << "/" << row.draw;
    EXPECT_EQ(drawn.AvatarKey, "adultWoman-a1") << row.rate << "/" << row.draw;
    EXPECT_EQ(drawn.AvatarFrameKey, "adultWoman-f1") << row.rate << "/" << row.draw;
  }
  // With an empty script each draw gives its low end, so the five identities are alike; the count
  // must not depend on their being distinct.
  random->ints = {};
  EXPECT_EQ(generator.GenerateRandomIdentities(5).size(), 5u);
}

}  // namespace
