/*
 * Checks the developer options at two levels: the option table's reads, writes and parsing against
 * the world's prefs store, and the overlay panel through injected taps and typing. Each fixture
 * test builds its own harness, and its store is shared by the options, the panel and the test, so
 * an edit made on one side is read back on another. Input is only queued when injected, so frames
 * are stepped between an action and its check. Options that change scenes are judged by which
 * scenes are still loaded afterwards.
 */
#include "content/devtools/developer_options.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/core_game/direct_level_generator.h"
#include "content/devtools/debug_options_panel.h"
#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/device_identifier.h"
#include "foundation/prefs/pref_manager.h"
#include "platform/engine/prefs.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/world.h"
#include "platform/render/launch_options.h"

using content::DebugOptionsPanel;
using content::DeveloperOptions;
using foundation::MainContainer;
using foundation::PrefManager;

namespace {

class DeveloperOptionsTest : public ::testing::Test {
 protected:
  // PrefManager, the main container and the device identifier are reached through statics, so
  // whatever one test leaves in them would reach the next. The fixed device id keeps the outcome
  // independent of the machine.
  void SetUp() override {
    PrefManager::ResetForTests();
    foundation::DeviceIdentifier::SetSource([] { return std::string("device-dev"); });
    // Stand-ins for the game's scenes: what matters is which of them stay loaded.
    for (const char* name : {"MainMenu", "CoreGame", "Elsewhere", "Overlay"})
      h.world().scenes().Register(name, -1, [](engine::Scene&) { engine::GameObject::Create("Content"); });
  }
  // Runs before the harness member is destroyed, so the container's objects are dropped while the
  // world still exists.
  void TearDown() override {
    MainContainer::ResetForTests();
    PrefManager::ResetForTests();
    foundation::DeviceIdentifier::SetSource(nullptr);
  }
  engine::PrefsStore& store() { return h.world().prefs(); }
  std::vector<std::string> LoadedSceneNames() {
    std::vector<std::string> names;
    for (engine::Scene* scene : h.world().scenes().LoadedScenes()) names.push_back(scene->name());
    return names;
  }
  // Leaves Elsewhere and Overlay loaded together, so a later load that keeps either of them shows
  // up in LoadedSceneNames.
  void LoadTwoScenes() {
    h.world().scenes().LoadScene("Elsewhere");
    h.world().scenes().LoadScene("Overlay", engine::LoadSceneMode::Additive);
    h.Step();
  }

  engine::testkit::Harness h;
};

TEST_F(DeveloperOptionsTest, EachOptionEditsItsOwnStoreKey) {
  // Option name on the left, store key on the right. The four powerups and ActiveRoom are stored
  // under a different key than the name they are found by.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"PlayerScore", "PlayerScore"},
      {"PlayerCoin", "PlayerCoin"},
      {"PlayerStar", "PlayerStar"},
      {"PlayerHeart", "PlayerHeart"},
      {"PlayerFirstPowerup", "PlayerCacheFromBarPowerup"},
      {"PlayerSecondPowerup", "PlayerCacheFromGamePowerup"},
      {"PlayerThirdPowerup", "PlayerMagnetPowerup"},
      {"PlayerPlusOnePowerup", "PlayerLastTilePlusPowerup"},
      {"ActiveRoom", "ActiveTaskScenarioRoom"},
  };
  ASSERT_EQ(DeveloperOptions::Options().size(), expected.size());
  // Each option writes a different number, starting at 11, so a value cannot match by being the
  // same everywhere.
  int value = 11;
  for (const auto& [name, key] : expected) {
    const DeveloperOptions::Option* option = DeveloperOptions::Find(name);
    ASSERT_NE(option, nullptr) << name;
    EXPECT_EQ(DeveloperOptions::Read(*option), 0) << name << " reads the store's default while absent";
    DeveloperOptions::Write(*option, value);
    // The -1 fallback tells a key that was not written from one that holds zero.
    EXPECT_EQ(store().GetInt(key, -1), value) << name;
    // Changing the store behind the option's back shows that Read fetches the current value and
    // does not repeat what Write last saw.
    store().SetInt(key, value + 1);
    EXPECT_EQ(DeveloperOptions::Read(*option), value + 1) << name;
    ++value;
  }
  EXPECT_EQ(DeveloperOptions::Find("PlayerShufflePowerup"), nullptr);
}

// The panel's edit is the store's value at once, yet the game is told nothing, nothing is flushed and
// the key stays out of the cloud copy.
TEST_F(DeveloperOptionsTest, PanelWriteReachesPlayerCoinSilently) {
  foundation::DataManager& data = *MainContainer::DataManager();
  data.Initialize();
  int coinNotifications = 0;
  auto subscription = data.OnAfterPlayerCoinSet.Subscribe([&] { ++coinNotifications; });
  DebugOptionsPanel* panel = DebugOptionsPanel::Install(true);
  ASSERT_NE(panel, nullptr);
  h.Step();
  store().SetInt("PlayerCoin", 490);
  // Counted after the setup writes, so only a flush caused by the panel can change it.
  const int flushes = store().saveCount();

  engine::testkit::Tap(h, "DeveloperOptions/DevButton");
  h.Step();
  ASSERT_TRUE(panel->IsOpen());
  engine::testkit::Tap(h, "DeveloperOptions/Panel/Box/PlayerCoin/Step+10");
  h.Step();

  // 490 plus the stepper's 10. The data manager sees the new value although its own setter was not
  // used, which is why no notification was raised.
  EXPECT_EQ(data.PlayerCoin(), 500);
  EXPECT_EQ(coinNotifications, 0);
  EXPECT_EQ(store().saveCount(), flushes);
  EXPECT_FALSE(PrefManager::GetAllPrefKeyTypePairsCollection().ContainsKey("PlayerCoin"));
  auto* shown = h.Find("DeveloperOptions/Panel/Box/PlayerCoin/Value")->GetComponent<engine::InputField>();
  EXPECT_EQ(shown->text(), "500");

  // The game's own writes show while the panel is open.
  data.SetPlayerCoin(42);
  // The panel needs a frame to copy the store's value into its field.
  h.Step();
  EXPECT_EQ(shown->text(), "42");
}

TEST_F(DeveloperOptionsTest, TypedValuesAreEnteredAndNonsenseIsRefused) {
  DebugOptionsPanel* panel = DebugOptionsPanel::Install(true);
  h.Step();
  panel->Open();
  h.Step();
  auto* field = h.Find("DeveloperOptions/Panel/Box/PlayerStar/Value")->GetComponent<engine::InputField>();
  // Enters a value as a player would: tap, type, Enter. A failed ASSERT in here leaves only the
  // lambda, and the test goes on.
  auto typeInto = [&](const char* typed) {
    engine::testkit::Tap(h, *field);
    h.Step();
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(field->text(), "") << "a value is typed from scratch";
    engine::testkit::Type(h, typed);
    h.Step();
    engine::testkit::PressEditKey(h, engine::EditKey::Enter);
    h.Step();
    h.Step();
  };
  // Persian digits are stored as the number 1250, and the field is then rewritten in Latin digits.
  typeInto("۱۲۵۰");
  EXPECT_EQ(store().GetInt("PlayerStar", 0), 1250);
  EXPECT_EQ(field->text(), "1250");

  store().SetInt("PlayerStar", 7);
  // Focusing has already emptied the field, so Enter submits an empty string, and the field has to
  // fetch the 7 back from the store.
  typeInto("");
  EXPECT_EQ(store().GetInt("PlayerStar", 0), 7) << "an empty entry changes nothing";
  EXPECT_EQ(field->text(), "7");
}

TEST(DeveloperOptionsParseTest, DigitsOfEveryScriptWithinAnInt) {
  // Scripts may be mixed within one number: a Persian 1, a Latin 2 and an Arabic 3 give 123.
  // 2147483647 is the largest int, so one more gives no value instead of wrapping, and one foreign
  // character refuses the whole entry.
  const struct {
    const char* typed;
    std::optional<int> value;
  } cases[] = {
      {"500", 500},
      {"۵۰۰", 500},
      {"٥٠", 50},
      {"-3", -3},
      {"۱2٣", 123},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"", std::nullopt},
      {"12a", std::nullopt},
      {"۵.۵", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DeveloperOptions::ParseValue(c.typed), c.value) << c.typed;
}

TEST_F(DeveloperOptionsTest, ActiveRoomReloadsTheMainMenuAlone) {
  DebugOptionsPanel* panel = DebugOptionsPanel::Install(true);
  LoadTwoScenes();
  ASSERT_EQ(LoadedSceneNames(), (std::vector<std::string>{"Elsewhere", "Overlay"}));

  // Write alone does both jobs here, storing the 3 and asking for the scene change. The frames
  // after it let the load finish.
  DeveloperOptions::Write(*DeveloperOptions::Find("ActiveRoom"), 3);
  h.Frames(3);

  EXPECT_EQ(store().GetInt("ActiveTaskScenarioRoom", 0), 3);
  EXPECT_EQ(LoadedSceneNames(), std::vector<std::string>{"MainMenu"});
  EXPECT_EQ(DebugOptionsPanel::Find(), panel) << "the overlay outlives the scenes it was opened over";
}

TEST_F(DeveloperOptionsTest, PlayGamePlaysTheStoredLevelInTheCoreGameAlone) {
  DebugOptionsPanel* panel = DebugOptionsPanel::Install(true);
  LoadTwoScenes();
  panel->Open();
  // Set after the panel was opened, so the button must read the level from the store at the moment
  // it is tapped.
  store().SetInt("PlayerScore", 4);

  engine::testkit::Tap(h, "DeveloperOptions/Panel/Box/Actions/PlayGame");
  h.Frames(3);

  EXPECT_EQ(LoadedSceneNames(), std::vector<std::string>{"CoreGame"});
  EXPECT_FALSE(panel->IsOpen());
  // The cast gives null for any other kind of generator, so this also checks which mode was
  // chosen.
  auto mode =
      std::dynamic_pointer_cast<content::DirectLevelGenerator>(MainContainer::CurrentLevelGenerator());
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetLevelNumber(), 4);
}

// Only a game started with --dev builds the overlay; without it there is no panel to open, and a tap
// where the DEV button would be reaches the game.
TEST_F(DeveloperOptionsTest, WithoutTheDevFlagThereIsNoPanel) {
  std::string error;
  // As in main, the first entry is the program name, so the count of 2 covers it and one flag.
  const char* plain[] = {"kashi", "--headless"};
  auto options = platform::ParseLaunchOptions(2, plain, error);
  ASSERT_TRUE(options);
  EXPECT_FALSE(options->dev);
  EXPECT_EQ(DebugOptionsPanel::Install(options->dev), nullptr);
  EXPECT_EQ(DebugOptionsPanel::Find(), nullptr);
  // A refused Install must leave no object behind, not even a hidden one.
  EXPECT_TRUE(h.world().scenes().PersistentScene().rootObjects().empty());
  EXPECT_EQ(h.Find("DeveloperOptions"), nullptr);

  const char* dev[] = {"kashi", "--dev"};
  options = platform::ParseLaunchOptions(2, dev, error);
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->dev);
  DebugOptionsPanel* panel = DebugOptionsPanel::Install(options->dev);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(DebugOptionsPanel::Install(true), panel) << "installed once per world";
  h.Step();
  EXPECT_FALSE(panel->IsOpen());
  engine::testkit::Tap(h, "DeveloperOptions/DevButton");
  h.Step();
  EXPECT_TRUE(panel->IsOpen());
  engine::testkit::Tap(h, "DeveloperOptions/Panel/Box/Actions/Close");
  h.Step();
  EXPECT_FALSE(panel->IsOpen());
}

}  // namespace
