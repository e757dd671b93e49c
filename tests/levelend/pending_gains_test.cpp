#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>

#include "core_game/popups/win_popup.h"
#include "foundation/utils/bounded_count.h"
#include "foundation/utils/localization_utils.h"
#include "home/core_changes/player_recent_core_changed_data_store.h"
#include "home/play_entry/home_menu_core_game_player.h"
#include "platform/engine/prefs.h"
#include "platform/engine/ui/text.h"
#include "tests/levelend/level_end_fixture.h"

namespace levelend_test {
namespace {

using home::PlayerRecentCoreChangedDataStore;

std::string TempDb(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("kashi_levelend_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / name;
  std::filesystem::remove(path);
  return path.string();
}

class PendingGainsTest : public LevelEndTest {
 protected:
  // As a new process would find the player's data: the same store, nothing in memory.
  void Restart() {
    MainContainer::ResetForTests();
    foundation::PrefManager::ResetForTests();
    h.world().SetPrefs(std::make_unique<engine::SqlitePrefs>(path));
    MainContainer::LoadingManager()->Init();
    if (engine::GameObject* display = h.Find("PopupDisplay"))
      MainContainer::PopupManager()->SetPopupPreviewer(display->GetComponent<foundation::PopupPreviewer>());
  }
  // The menu, once its HUD has played the pending gains back.
  void OpenMainMenu() {
    h.world().scenes().LoadScene("MainMenu");
    h.Frames(2);
    h.RunFor(3);
  }
  std::string path = TempDb("gains.db");
};

TEST_F(PendingGainsTest, AWinsGainsSurviveAKillOnTheWinPopupAndAreCreditedOnce) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    Restart();
    PlayMain(7);  // hard
    Level().WinLevel();
    Settle();
    char c = Active<core_game::WinPopup>() ? 1 : 2;
    if (write(ready[1], &c, 1) != 1) _exit(3);
    pause();  // killed on the win popup
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  kill(child, SIGKILL);
  int status;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(c, 1) << "the child reached the win popup";

  Restart();
  EXPECT_EQ(Data().PlayerScore(), 8);
  EXPECT_EQ(Gains().Star, 3) << "the pending stars came back";
  EXPECT_TRUE(Gains().HasChanged);
  EXPECT_EQ(Data().PlayerStar(), 0);
  OpenMainMenu();
  EXPECT_EQ(Data().PlayerStar(), 3);
  EXPECT_EQ(Gains().Star, 0);

  // Started again: nothing is pending, nothing is credited a second time.
  Restart();
  EXPECT_FALSE(Gains().HasChanged);
  OpenMainMenu();
  EXPECT_EQ(Data().PlayerStar(), 3);
}

TEST_F(PendingGainsTest, ACreditCutShortIsFinishedFromItsTotalsNotAddedAgain) {
  Restart();
  Data().SetPlayerStar(13);  // the stars were already set when the process died
  Data().SetPlayerCoin(50);
  foundation::PrefManager::SaveString(
      PlayerRecentCoreChangedDataStore::Key,
      R"({"HasChanged":true,"Coin":300,"Star":3,"LuckyPlant":0,"CreditStar":13,"CreditCoin":350})");
  Restart();
  EXPECT_EQ(Gains().Star, 0) << "on their way already";
  OpenMainMenu();
  EXPECT_EQ(Data().PlayerStar(), 13);
  EXPECT_EQ(Data().PlayerCoin(), 350);
  Restart();
  EXPECT_FALSE(Gains().HasChanged);
}

TEST_F(PendingGainsTest, AWinAndItsCreditAreOneCommitEach) {
  Restart();
  auto& store = dynamic_cast<engine::MemoryPrefs&>(h.world().prefs());
  PlayMain(7);  // hard: three stars
  int before = store.commitCount();
  Level().WinLevel();
  EXPECT_EQ(store.commitCount(), before + 1) << "score, currency, bonuses and pending gains together";
  Settle();
  before = store.commitCount();
  PlayerRecentCoreChangedDataStore::Credit(Gains());
  EXPECT_EQ(store.commitCount(), before + 1);
  EXPECT_EQ(Data().PlayerStar(), 3);
}

// Values a restored copy or an edited store can hold, each of which overflowed an int on its way to
// the player: clamped where they are read, and sums stop at the cap.
TEST_F(PendingGainsTest, CountsAtTheIntLimitsAreClampedAndNeverWrap) {
  Restart();
  auto& store = h.world().prefs();
  store.SetInt("PlayerScore", INT_MAX);
  store.SetInt("PlayerStar", INT_MAX - 1);
  store.SetInt("PlayerCoin", INT_MAX);
  store.SetString(PlayerRecentCoreChangedDataStore::Key,
                  R"({"HasChanged":true,"Coin":2147483647,"Star":9999999999,"LuckyPlant":-5})");
  Restart();
  EXPECT_EQ(Data().PlayerScore(), foundation::kMaxCount);
  EXPECT_EQ(Gains().Star, foundation::kMaxCount);
  EXPECT_EQ(Gains().LuckyPlant, 0);
  OpenMainMenu();
  EXPECT_EQ(Data().PlayerStar(), foundation::kMaxCount) << "the credit saturates";
  EXPECT_EQ(Data().PlayerCoin(), foundation::kMaxCount);
  home::HomeMenuCoreGamePlayer* play = nullptr;
  for (const auto& root : h.world().scenes().GetActiveScene()->rootObjects())
    if ((play = root->GetComponentInChildren<home::HomeMenuCoreGamePlayer>())) break;
  ASSERT_TRUE(play && play->buttonLevelDataText);
  EXPECT_EQ(play->buttonLevelDataText->text, home::HomeMenuCoreGamePlayer::AllLevelsWonText)
      << "far past the last level";

  // A negative score is the first level, not an empty board.
  h.world().prefs().SetInt("PlayerScore", -7);
  EXPECT_EQ(Data().PlayerScore(), 0);
}

}  // namespace
}  // namespace levelend_test
