// The game binary played by recorded input through several levels in a row, menu to level to win popup
// and back, with the powerups. Every point tapped is worked out here, on the same boards in the headless
// harness: the winning order from the solver, each tile's and button's place on the screen from its
// object. A powerup changes the board, so the harness uses it too and the solver plans again from
// what is left.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core_game/board/level_view.h"
#include "core_game/board/tile_handler.h"
#include "core_game/end_game/core_game_return_handler.h"
#include "core_game/model/game_config.h"
#include "core_game/model/level_config.h"
#include "core_game/model/tile_data_model_repo.h"
#include "core_game/popups/level_exit_popup.h"
#include "core_game/popups/lose_popup.h"
#include "core_game/popups/return_to_game_popup.h"
#include "core_game/popups/win_popup.h"
#include "core_game/powerups/power_up_handler.h"
#include "core_game/tile_bar/tile_bar_manager.h"
#include "foundation/player_data/player_inventory_data_key_repo.h"
#include "foundation/popups/preview_popup.h"
#include "home/core_changes/player_recent_core_changed_data_store.h"
#include "home/play_entry/home_menu_core_game_player.h"
#include "online/remote_config/remote_config_class_registry.h"
#include "online/remote_config/remote_config_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/prefs.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/render/png_io.h"
#include "tests/core_game/core_game_scene_fixture.h"
#include "tests/core_game/solver.h"
#include "tests/levelend/binary_run_fixture.h"
#include "tools/devserver/dev_server.h"

namespace levelend_test {
namespace {

namespace fs = std::filesystem;
using core_game::TileState;
using core_game::testing_support::SolverTap;

constexpr int kMenuUpFrame = 450;      // from the start, the main menu is up well before this
constexpr int kIntroFrames = 250;      // from the play button, the level's intro has ended
constexpr int kWinPopupFrames = 90;    // from the last tap, the win popup's buttons are in
constexpr int kMenuAgainFrames = 150;  // from the win popup's return, the menu is back
constexpr int kPopupCloseFrames = 60;  // a popup's exit animation
constexpr int kLosePopupFrames = 150;  // from the revive refused, the lose popup's button is in

enum class Powerup { None, TakeBack, Hook, Magnet };

class AppLevelsTest : public BinaryRunTest {
 protected:
  void SetUp() override {
    BinaryRunTest::SetUp();
    // A new player, as the binary's empty data folder holds: no powerup preview seen yet.
    for (const char* type :
         {"CacheFromBarPowerup", "CacheFromGamePowerup", "MagnetPowerup", "PlusOnePowerup"})
      foundation::PrefManager::DeleteData(std::string("PowerupPreview_") + type);
  }
  std::string InventoryKey(foundation::PlayerInventoryDataType type) {
    auto keys = h.world().assets().Load<foundation::PlayerInventoryDataKeyRepo>("PlayerInventoryDataKeyRepo");
    const std::string key = keys->PlayerInventoryDataKeyCollection.at(type);
    h.world().assets().Release(keys);
    return key;
  }
  // Stored in the harness and in the binary's data folder alike: the player holds one of each powerup
  // and last heard from the remote configuration that the hook opens at level 1 and the magnet at 2.
  void GiveThePowerupsEarly() {
    auto shipped = h.world().assets().Load<core_game::GameConfig>("GameConfig");
    core_game::GameConfig early = *shipped;
    h.world().assets().Release(shipped);
    early.cacheFromGamePowerupStartLevel = 1;
    early.magnetPowerupStartLevel = 2;
    const nlohmann::json text = early;
    const std::string registered =
        engine::ClassRegistry::NameOf<online::IRemoteConfig, core_game::GameConfig>();
    auto type = online::RemoteConfigClassRegistry::ResolveConfig(registered);
    ASSERT_TRUE(type);
    const std::string cacheKey = online::RemoteConfigManager::CacheKeyOf(*type);
    std::map<std::string, int> counts;
    for (auto type : {foundation::PlayerInventoryDataType::cacheFromBarPowerup,
                      foundation::PlayerInventoryDataType::cacheFromGamePowerup,
                      foundation::PlayerInventoryDataType::magnetPowerup})
      counts[InventoryKey(type)] = 1;
    engine::SqlitePrefs stored((dir / "data/prefs.db").string());
    stored.SetString(cacheKey, text.dump());
    foundation::PrefManager::SaveString(cacheKey, text.dump());
    for (const auto& [key, count] : counts) {
      stored.SetInt(key, count);
      foundation::PrefManager::SaveInt(key, count);
    }
    stored.Save();
    powerupKeys.clear();
    for (const auto& entry : counts) powerupKeys.push_back(entry.first);
  }

  Point MenuPlayButton() {
    h.world().scenes().LoadScene("MainMenu");
    h.Frames(3);
    auto* panel = FindInScene<home::HomeMenuCoreGamePlayer>();
    EXPECT_NE(panel, nullptr);
    return panel && panel->playButton ? ScreenPoint(panel->playButton->gameObject()) : Point{0, 0};
  }

  // The winning taps from the board as it is now: the tiles left on the board as they lie, the parked
  // ones as free tiles above them all, and what the tile bar holds.
  std::vector<ScriptTap> PlanTheRest() {
    const core_game::LevelConfig& level = *CoreGameContainer::ActiveLevelConfig();
    const int parkedLayer = level.GetLayerNumber();
    std::vector<core_game::testing_support::FixtureTile> tiles;
    std::vector<core_game::TileType> inBar;
    std::map<std::pair<int, int>, core_game::TileStateKey> parked;  // stand-in cell → the parked tile
    for (const auto& entry : CoreGameContainer::ActiveLevelTileDataModelRepo()->TileStateCollection) {
      if (entry.value.state == TileState::Collected) {
        inBar.push_back(entry.value.type);
      } else if (entry.value.state == TileState::PlacedInGame) {
        tiles.push_back({entry.key.position.x, entry.key.position.y, entry.key.layer, entry.value.type});
      } else if (entry.value.state == TileState::Cached) {
        // Three cells apart, far off the board: covering nothing and covered by nothing.
        const std::pair<int, int> cell{100 + 3 * static_cast<int>(parked.size()), 100};
        parked[cell] = entry.key;
        tiles.push_back({cell.first, cell.second, parkedLayer, entry.value.type});
      }
    }
    core_game::LevelConfig rest = core_game::testing_support::MakeLevel(tiles);
    rest.TileMatchCount = level.TileMatchCount;
    auto order = core_game::testing_support::SolveLevel(rest, level.TileBarSize, inBar);
    EXPECT_TRUE(order) << "no winning order is left";
    std::vector<ScriptTap> taps;
    if (order)
      for (const SolverTap& tap : *order) {
        auto it = tap.layer == parkedLayer ? parked.find({tap.position.x, tap.position.y}) : parked.end();
        const core_game::TileStateKey key =
            it != parked.end() ? it->second : core_game::TileStateKey{tap.position, tap.layer};
        taps.push_back({TilePoint(key), kFramesPerTap});
      }
    return taps;
  }

  // Level `playerScore` as the binary will deal it, from its intro's end to its last tap: the close of
  // any preview of a powerup it unlocks, `powerup` used once, and the winning taps.
  std::vector<ScriptTap> PlanLevel(int playerScore, Powerup powerup = Powerup::None) {
    std::vector<ScriptTap> taps;
    PlayMain(playerScore);
    h.RunFor(3);
    previews = 0;
    while (auto* preview = Active<foundation::PreviewPopup>()) {
      EXPECT_FALSE(preview->closeButtons.empty());
      if (preview->closeButtons.empty() || !preview->closeButtons.front()) break;
      engine::Button* close = preview->closeButtons.front().Get();
      taps.push_back({ScreenPoint(close->gameObject()), kPopupCloseFrames});
      Tap(close);
      Settle();
      ++previews;
    }
    auto* handler = FindInScene<core_game::PowerUpHandler>();
    if (powerup != Powerup::None && !handler) {
      ADD_FAILURE() << "no powerup buttons";
      return {};
    }
    if (powerup == Powerup::Hook) {
      taps.push_back(TapAndSettle(*handler->cacheFromGameBtn.Get()));
    } else if (powerup == Powerup::TakeBack || powerup == Powerup::Magnet) {
      // Each needs a tile in the bar: the first of the plain winning order. The magnet then completes
      // its set, so that the bar is empty again for the solver.
      const core_game::LevelConfig& level = *CoreGameContainer::ActiveLevelConfig();
      auto order = core_game::testing_support::SolveLevel(level, level.TileBarSize);
      if (!order) {
        ADD_FAILURE() << "level " << playerScore + 1 << " has no winning order";
        return {};
      }
      const core_game::TileStateKey first{order->front().position, order->front().layer};
      taps.push_back(TapAndSettle(*View(first)));
      engine::Button* button =
          powerup == Powerup::TakeBack ? handler->cacheFromBarBtn.Get() : handler->magnetFromGameBtn.Get();
      taps.push_back(TapAndSettle(*button));
    }
    for (const ScriptTap& tap : PlanTheRest()) taps.push_back(tap);
    return taps;
  }
  Point WinReturnButton() {
    Level().WinLevel();
    Settle();
    auto* popup = Active<core_game::WinPopup>();
    EXPECT_NE(popup, nullptr);
    return popup && popup->returnToMenuButton ? ScreenPoint(popup->returnToMenuButton->gameObject())
                                              : Point{0, 0};
  }
  // Level `playerScore` given up through the level screen's return button and its confirmation.
  std::vector<ScriptTap> PlanLeaving(int playerScore) {
    PlayMain(playerScore);
    h.RunFor(3);
    auto* handler = FindInScene<core_game::CoreGameReturnHandler>();
    if (!handler) {
      ADD_FAILURE() << "no return button on the level screen";
      return {};
    }
    std::vector<ScriptTap> taps{{ButtonPoint(handler->button), kPopupCloseFrames}};
    Tap(handler->button.Get());
    Settle();
    auto* confirm = Active<core_game::LevelExitPopup>();
    if (!confirm) {
      ADD_FAILURE() << "no exit confirmation";
      return {};
    }
    taps.push_back({ButtonPoint(confirm->levelExitButton), kMenuAgainFrames});
    return taps;
  }
  // Level `playerScore` lost: the bar filled, the revive refused and the lose popup's return to the menu.
  std::vector<ScriptTap> PlanLosing(int playerScore) {
    std::vector<ScriptTap> taps = PlanFillingTheBar(playerScore);
    auto* offer = Active<core_game::ReturnToGamePopup>();
    if (!offer || offer->closeButtons.empty()) {
      ADD_FAILURE() << "no revive offer";
      return {};
    }
    taps.push_back({ButtonPoint(offer->closeButtons.back()), kLosePopupFrames});
    Tap(offer->closeButtons.back().Get());
    h.RunFor(3);
    auto* lost = Active<core_game::LosePopup>();
    if (!lost) {
      ADD_FAILURE() << "no lose popup";
      return {};
    }
    taps.push_back({ButtonPoint(lost->returnButton), kMenuAgainFrames});
    return taps;
  }
  // Level `playerScore` revived for coins when the bar has filled, and then won.
  std::vector<ScriptTap> PlanRevived(int playerScore) {
    std::vector<ScriptTap> taps = PlanFillingTheBar(playerScore);
    auto* offer = Active<core_game::ReturnToGamePopup>();
    if (!offer || !offer->purchaseButton) {
      ADD_FAILURE() << "no revive offer";
      return {};
    }
    taps.push_back(TapAndSettle(*offer->purchaseButton.Get()));
    taps.back().framesAfter += kPopupCloseFrames;
    Settle();
    EXPECT_EQ(MainContainer::PopupManager()->GetAtivePopup(), nullptr) << "the offer has closed";
    for (const ScriptTap& tap : PlanTheRest()) taps.push_back(tap);
    return taps;
  }

  // From the main menu: each level's play, its taps and the win popup's return to the menu.
  // A level given up (`won` false) ends its taps on the menu already.
  struct Round {
    std::vector<ScriptTap> taps;
    bool won = true;
  };
  std::string PlayInARow(const std::vector<Round>& rounds, Point play, Point winReturn) {
    InputScript script(kMenuUpFrame);
    for (const Round& round : rounds) {
      script.Tap({play, kIntroFrames});
      for (const ScriptTap& tap : round.taps) script.Tap(tap);
      if (!round.won) continue;
      script.Wait(kWinPopupFrames - kFramesPerTap);
      script.Tap({winReturn, kMenuAgainFrames});
    }
    frames = script.frame();
    return script.text();
  }

  int previews = 0;  // of the level PlanLevel last planned
  int frames = 0;    // of the script PlayInARow last wrote
  std::vector<std::string> powerupKeys;
};

TEST_F(AppLevelsTest, LevelsOneToThreeAreWonInARowFromTheMainMenu) {
  const Point play = MenuPlayButton();
  std::vector<Round> levels;
  for (int score = 0; score < 3; ++score) {
    levels.push_back({PlanLevel(score)});
    ASSERT_FALSE(levels.back().taps.empty());
    EXPECT_EQ(previews, score == 2 ? 1 : 0) << "level 3 unlocks the take-back and shows it";
  }
  const std::string script = PlayInARow(levels, play, WinReturnButton());

  ASSERT_EQ(Run(script, frames), 0);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerScore", -1), 3);
  EXPECT_EQ(prefs.GetInt("PlayerStar", -1), 2 + 3)
      << "the first run's two, and each return to the menu credits the level's star";
}

TEST_F(AppLevelsTest, LevelsOneToThreeAreWonWithTheHookTheMagnetAndTheTakeBack) {
  GiveThePowerupsEarly();
  const Point play = MenuPlayButton();
  std::vector<Round> levels;
  const Powerup used[] = {Powerup::Hook, Powerup::Magnet, Powerup::TakeBack};
  for (int score = 0; score < 3; ++score) {
    levels.push_back({PlanLevel(score, used[score])});
    ASSERT_FALSE(levels.back().taps.empty());
    EXPECT_EQ(previews, 1) << "level " << score + 1 << " shows the preview of the powerup it opens";
  }
  for (const std::string& key : powerupKeys)
    ASSERT_EQ(foundation::PrefManager::LoadInt(key, -1), 0) << key << " was used in the harness";
  const std::string script = PlayInARow(levels, play, WinReturnButton());

  ASSERT_EQ(Run(script, frames), 0);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerScore", -1), 3);
  // The first run adds its three of each to the one stored here.
  for (const std::string& key : powerupKeys) EXPECT_EQ(prefs.GetInt(key, -1), 3) << key << " used once";
}

// Each way out of a level that is not a win costs a heart and leads back to the menu, from where the
// same level is played again and won.
TEST_F(AppLevelsTest, ALevelLeftAndALevelLostArePlayedAgainAndWon) {
  const Point play = MenuPlayButton();
  const Round leaving{PlanLeaving(0), false};
  const Round firstWin{PlanLevel(0)};
  const Point winReturn = WinReturnButton();
  ASSERT_FALSE(leaving.taps.empty());
  ASSERT_FALSE(firstWin.taps.empty());
  std::string script = PlayInARow({leaving, firstWin}, play, winReturn);
  ASSERT_EQ(Run(script, frames), 0);
  {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    EXPECT_EQ(prefs.GetInt("PlayerScore", -1), 1);
    EXPECT_EQ(prefs.GetInt("PlayerHeart", -1), 4) << "the confirmed exit took one of the first five";
  }

  // Level 4 (0-based 3) has free tiles of enough kinds to fill the bar without a set.
  constexpr int kLevel = 3;
  story_testing::FreshDataPastTheIntro(dir / "data");
  {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    prefs.SetInt("PlayerScore", kLevel);
    prefs.SetInt("PlayerHeart", 3);
    prefs.SetInt("HasFirstHeart", 1);
    prefs.Save();
  }
  const Round losing{PlanLosing(kLevel), false};
  const Round secondWin{PlanLevel(kLevel)};
  ASSERT_FALSE(losing.taps.empty());
  ASSERT_FALSE(secondWin.taps.empty());
  script = PlayInARow({losing, secondWin}, play, winReturn);
  ASSERT_EQ(Run(script, frames), 0);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerScore", -1), kLevel + 1);
  EXPECT_EQ(prefs.GetInt("PlayerHeart", -1), 2) << "the lose popup took one";
}

TEST_F(AppLevelsTest, ALevelRevivedForCoinsIsPlayedOnAndWon) {
  constexpr int kLevel = 3;  // its free tiles fill the bar without a set
  const Point play = MenuPlayButton();
  const std::string coinKey = InventoryKey(foundation::PlayerInventoryDataType::coin);
  PlayMain(kLevel);
  const int price = CoreGameContainer::GameConfig()->ReturnToGameCost;
  ASSERT_GT(price, 0);
  foundation::PrefManager::SaveInt(coinKey, price);  // just enough
  {
    engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
    prefs.SetInt("PlayerScore", kLevel);
    prefs.SetInt("PlayerHeart", 3);
    prefs.SetInt("HasFirstHeart", 1);
    prefs.SetInt(coinKey, price);
    prefs.SetInt("PlayerInventoryInitialization", 1);  // a returning player: no starting coins on top
    prefs.Save();
  }
  const Round revived{PlanRevived(kLevel)};
  ASSERT_FALSE(revived.taps.empty());
  EXPECT_EQ(foundation::PrefManager::LoadInt(coinKey, -1), 0) << "the harness paid for the revive";
  const std::string script = PlayInARow({revived}, play, WinReturnButton());

  ASSERT_EQ(Run(script, frames), 0);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerScore", -1), kLevel + 1);
  EXPECT_EQ(prefs.GetInt("PlayerHeart", -1), 3) << "a revived level costs no heart";
  EXPECT_EQ(prefs.GetInt(coinKey, -1), 0) << "the revive was paid for";
}

// What a kill can leave of the player's progress: the store's counts, with the level's gains still
// pending added to the counts they are credited to.
struct Progress {
  bool granted = false;  // the first-run inventory's token
  int score = 0, stars = 0, coins = 0, tournament = 0;
  std::vector<int> powerups;
  bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
  out << "{granted " << p.granted << ", score " << p.score << ", stars " << p.stars << ", coins " << p.coins
      << ", tournament " << p.tournament << ", powerups";
  for (int n : p.powerups) out << " " << n;
  return out << "}";
}

Progress ReadProgress(const fs::path& db) {
  engine::SqlitePrefs prefs(db.string());
  Progress p;
  p.granted = prefs.GetInt("PlayerInventoryInitialization", 0) == 1;
  p.score = prefs.GetInt("PlayerScore", 0);
  const auto gains =
      nlohmann::json::parse(prefs.GetString(home::PlayerRecentCoreChangedDataStore::Key, "{}"));
  EXPECT_FALSE(gains.contains("CreditStar")) << "a credit is one commit; its journal is never seen";
  p.stars = prefs.GetInt("PlayerStar", 0) + gains.value("Star", 0);
  p.coins = prefs.GetInt("PlayerCoin", 0) + gains.value("Coin", 0);
  p.tournament = prefs.GetInt("Tournament_Currency_Token", 0);
  for (const char* key : {"PlayerCacheFromBarPowerup", "PlayerCacheFromGamePowerup", "PlayerMagnetPowerup",
                          "PlayerLastTilePlusPowerup"})
    p.powerups.push_back(prefs.GetInt(key, 0));
  return p;
}

// What one kill left: how the killed run and the start after it ended, the progress each left, and
// whether that start drew the main menu.
struct KillOutcome {
  int killed = -2, restarted = -2;
  Progress left, after;
  bool menu = false;
};

// The binary killed at each commit of its store in turn, through a first start and level 1 won and
// credited back on the menu. Every kill leaves the store readable and the player where one whole
// change left them: a new player, the first-run grant given once, or the level won with its stars;
// and the next start then reaches the main menu.
TEST_F(AppLevelsTest, AKillAtAnyCommitLeavesTheStateBeforeOrAfterAWholeChange) {
  const Point play = MenuPlayButton();
  const Round win{PlanLevel(0)};
  ASSERT_FALSE(win.taps.empty());
  const std::string script = PlayInARow({win}, play, WinReturnButton());
  ASSERT_EQ(Run(script, frames), 0);
  const Progress won = ReadProgress(dir / "data/prefs.db");
  ASSERT_TRUE(won.granted);
  ASSERT_EQ(won.score, 1);
  Progress granted = won;
  granted.score = 0, granted.stars = 2, granted.coins = 1000, granted.tournament = 0;
  granted.powerups.assign(4, 3);
  const Progress none{false, 0, 0, 0, 0, {0, 0, 0, 0}};
  const fs::path input = dir / "input.txt";
  std::ofstream(input) << script;

  // Each kill on a data folder of its own, so that several run at once.
  auto killAt = [&, frames = frames](int commit) {
    KillOutcome o;
    const fs::path data = dir / ("kill" + std::to_string(commit));
    story_testing::FreshDataPastTheIntro(data);
    auto run = [&](const std::string& args) {
      const std::string cmd = args + " --headless --data-dir '" + data.string() + "' >/dev/null 2>&1";
      const int status = std::system(cmd.c_str());
      // Killed: by the signal itself, or as the shell between reports it.
      if (!WIFEXITED(status) || WEXITSTATUS(status) == 128 + SIGKILL) return -1;
      return WEXITSTATUS(status);
    };
    o.killed = run("KASHI_TEST_KILL_AT_COMMIT=" + std::to_string(commit) + " '" KASHI_BINARY "' --frames " +
                   std::to_string(frames) + " --input '" + input.string() + "'");
    if (o.killed != -1) return o;
    o.left = ReadProgress(data / "prefs.db");
    const fs::path shot = data / "menu.png";
    o.restarted = run("'" KASHI_BINARY "' --frames 300 --screenshot '" + shot.string() + "'");
    const auto menu = platform::ReadPng(shot.string());
    o.menu = menu && (menu->pixels[960 * menu->width + 540] & 0xFFFFFF) == 0xF6E7C8u;
    o.after = ReadProgress(data / "prefs.db");
    return o;
  };
  constexpr int kAtOnce = 4;
  // Sanitized binaries run several times slower: there every third commit is killed, spread over the
  // whole run, while the plain build kills at every one.
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kStride = 3;
#else
  constexpr int kStride = 1;
#endif
  int kills = 0;
  bool ranThrough = false;
  for (int first = 1; !ranThrough && first < 1000; first += kAtOnce * kStride) {
    std::vector<std::future<KillOutcome>> runs;
    for (int i = 0; i < kAtOnce; ++i)
      runs.push_back(std::async(std::launch::async, killAt, first + i * kStride));
    for (int i = 0; i < kAtOnce; ++i) {
      const int commit = first + i * kStride;
      const KillOutcome o = runs[i].get();
      if (o.killed == 0) {  // the whole run made fewer commits
        ranThrough = true;
        continue;
      }
      ASSERT_EQ(o.killed, -1) << "commit " << commit << ": the run ended otherwise than by the kill";
      ++kills;
      EXPECT_TRUE(o.left == none || o.left == granted || o.left == won)
          << "killed at commit " << commit << ": " << o.left;
      EXPECT_EQ(o.restarted, 0) << "the start after a kill at commit " << commit;
      EXPECT_TRUE(o.menu) << "no main menu after a kill at commit " << commit;
      EXPECT_TRUE(o.after == granted || o.after == won)
          << "started again after a kill at commit " << commit << ": " << o.after;
    }
  }
  EXPECT_TRUE(ranThrough);
  EXPECT_GT(kills * kStride, 10);
}

// The shop race as a player meets it, against the devserver (a race starts only with a game-server
// session): level 1 won, the race started from the developer panel and from its button, levels 2 to 4
// won, the button full, and the popup that pays the win.
TEST_F(AppLevelsTest, TheShopRaceFromThePanelFillsItsButtonWithThreeWonLevelsAndPaysTheWin) {
  devserver::DevServer server;
  const int port = server.Start(0);
  ASSERT_GT(port, 0);
  ::setenv("KASHI_SERVER_KEY", "defaultkey", 1);
  const std::string args = "--dev --server http://127.0.0.1:" + std::to_string(port);
  const Point play = MenuPlayButton();
  // Level 1 first: a race started at a score of 0 counts its start from the first refresh after it.
  std::vector<std::vector<ScriptTap>> levels;
  for (int score = 0; score < 4; ++score) levels.push_back(PlanLevel(score));
  const Point winReturn = WinReturnButton();
  // The panel's event name moves on to the next event, in the registry's order.
  int raceIndex = 0;
  {
    std::ifstream in(fs::path(KASHI_ASSET_DIR) / "config/EventActivatorRepo.json");
    const auto repo = nlohmann::json::parse(in);
    for (const auto& entry : repo["EventConfigLoaderCollection"]) {
      if (entry["EventConfigDefaultKey"] == "ShopRace_Three") break;
      ++raceIndex;
    }
  }
  const Point dev{85, 45}, nextEvent{660, 150}, startEvent{845, 150};
  const Point raceButton{960, 510}, raceStart{540, 1390}, raceClose{110, 280};
  InputScript script(kMenuUpFrame);
  auto playLevel = [&](const std::vector<ScriptTap>& taps) {
    // Online, the play button first asks the server whether the cloud copy must be restored: an answer
    // that comes late on a loaded machine must still find the level's taps after it.
    script.Tap({play, kIntroFrames + 600});
    for (const ScriptTap& tap : taps) script.Tap(tap);
    script.Wait(kWinPopupFrames - kFramesPerTap);
    script.Tap({winReturn, kMenuAgainFrames + 240});
  };
  playLevel(levels[0]);
  script.Tap({dev, 10});
  for (int i = 0; i < raceIndex; ++i) script.Tap({nextEvent, 10});
  script.Tap({startEvent, 90});
  script.Tap({raceButton, 90});
  script.Tap({raceStart, 90});
  const int mainSection = script.frame();
  script.Tap({raceClose, kPopupCloseFrames});
  int midRace = 0;
  for (size_t level = 1; level < levels.size(); ++level) {
    playLevel(levels[level]);
    if (level == 2) midRace = script.frame();
  }
  script.Wait(150);  // the bar's fill, the tab's slide and the complete look
  const int complete = script.frame();
  script.Tap({raceButton, 300});  // the bars settle, a second more, and the reward's popup is in
  const int paid = script.frame();
  const fs::path shots = fs::path(KASHI_BINARY).parent_path();
  auto prefs = [this] { return std::make_unique<engine::SqlitePrefs>((dir / "data/prefs.db").string()); };

  ASSERT_EQ(Run(script.text(), mainSection, (shots / "shop_race_main_section.png").string(), args), 0);
  {
    auto stored = prefs();
    EXPECT_FALSE(stored->GetString("Race_Inner_Start_Token", "").empty()) << "started, with a session";
    EXPECT_EQ(stored->GetInt("ShopRace_User_Start_Event_Token", 0), 1);
    EXPECT_NE(stored->GetString("BotSavedRepo", "").find("ShopRaceBot_4"), std::string::npos);
  }
  story_testing::FreshDataPastTheIntro(dir / "data");
  ASSERT_EQ(Run(script.text(), midRace, (shots / "shop_race_button_mid_race.png").string(), args), 0);
  const int shown = prefs()->GetInt("Race_Last_Payer_Score_Progress_Token", 0);
  EXPECT_TRUE(shown >= 1 && shown < 3) << shown << ": the button part way";
  story_testing::FreshDataPastTheIntro(dir / "data");
  ASSERT_EQ(Run(script.text(), complete, (shots / "shop_race_button_complete.png").string(), args), 0);
  EXPECT_EQ(prefs()->GetInt("Race_Last_Payer_Score_Progress_Token", 0), 3);
  story_testing::FreshDataPastTheIntro(dir / "data");
  ASSERT_EQ(Run(script.text(), paid, (shots / "shop_race_paid.png").string(), args), 0);
  auto stored = prefs();
  EXPECT_EQ(stored->GetInt("PlayerScore", -1), 4);
  EXPECT_FALSE(stored->HasKey("Race_Inner_Start_Token")) << "the race is cleared";
  EXPECT_FALSE(stored->GetString("ShopRace_End", "").empty()) << "the won race ended the event";
  std::ifstream analytics(dir / "data/analytics/gameanalytics.jsonl");
  std::stringstream reported;
  reported << analytics.rdbuf();
  EXPECT_NE(reported.str().find("EVE_Pillar_Win_3"), std::string::npos) << reported.str().substr(0, 400);
  EXPECT_EQ(reported.str().find("EVE_Pillar_Finish_3"), std::string::npos);
}

}  // namespace
}  // namespace levelend_test
