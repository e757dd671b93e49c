// The game binary played by recorded input through several levels in a row, menu to level to win popup
// and back. Every point tapped is worked out here, in the headless harness: the winning order from the
// solver, each tile's and button's place on the screen from its object.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/scenes/main_menu_play_panel.h"
#include "core_game/board/level_view.h"
#include "core_game/board/tile_handler.h"
#include "core_game/model/level_config.h"
#include "core_game/popups/win_popup.h"
#include "foundation/popups/preview_popup.h"
#include "platform/engine/prefs.h"
#include "platform/engine/ui/button.h"
#include "tests/core_game/solver.h"
#include "tests/levelend/level_end_fixture.h"

namespace levelend_test {
namespace {

namespace fs = std::filesystem;
using core_game::testing_support::SolverTap;

constexpr int kScreenHeight = 1920;   // screen points count from the top left of the 1080 × 1920 frame
constexpr int kMenuUpFrame = 450;     // from the start, the main menu is up well before this
constexpr int kIntroFrames = 250;     // from the play button, the level's intro has ended
constexpr int kFramesPerTap = 45;     // a flight, a match pause and the shrink
constexpr int kWinPopupFrames = 90;   // from the last tap, the win popup's buttons are in
constexpr int kMenuAgainFrames = 150; // from the win popup's return, the menu is back
constexpr int kPopupCloseFrames = 60;  // a popup's exit animation

struct Point {
  int x, y;
};

// The input file for the binary: taps at frames counted on from the last one.
class InputScript {
 public:
  explicit InputScript(int firstFrame) : _frame(firstFrame) {}
  void Wait(int frames) { _frame += frames; }
  void Tap(Point p, int thenWait) {
    _out << _frame << " tap " << p.x << " " << p.y << "\n";
    _frame += thenWait;
  }
  int frame() const { return _frame; }
  std::string text() const { return _out.str(); }

 private:
  std::ostringstream _out;
  int _frame;
};

struct LevelPlan {
  std::optional<Point> previewClose;
  std::vector<Point> taps;
};

class AppLevelsTest : public LevelEndTest {
 protected:
  void SetUp() override {
    LevelEndTest::SetUp();
    // A new player, as the binary's empty data folder holds: no powerup preview seen yet.
    for (const char* type : {"CacheFromBarPowerup", "CacheFromGamePowerup", "MagnetPowerup", "PlusOnePowerup"})
      foundation::PrefManager::DeleteData(std::string("PowerupPreview_") + type);
    dir = fs::temp_directory_path() / ("kashi_levelend_levels_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override {
    fs::remove_all(dir);
    LevelEndTest::TearDown();
  }

  template <class T>
  T* FindInScene() {
    engine::Scene* scene = h.world().scenes().GetActiveScene();
    if (!scene) return nullptr;
    for (const auto& root : scene->rootObjects())
      if (T* found = root->GetComponentInChildren<T>()) return found;
    return nullptr;
  }
  static Point ScreenPoint(const engine::GameObject& object) {
    engine::Vec2 p = engine::testkit::CentreOf(object);
    return {static_cast<int>(p.x + 0.5f), kScreenHeight - static_cast<int>(p.y + 0.5f)};
  }
  Point TilePoint(const SolverTap& tap) {
    auto* tile = CoreGameContainer::LevelView()->FindTileHandler({tap.position, tap.layer});
    EXPECT_NE(tile, nullptr) << "no tile at (" << tap.position.x << ", " << tap.position.y << ") on layer "
                             << tap.layer;
    return tile ? ScreenPoint(tile->gameObject()) : Point{0, 0};
  }

  Point MenuPlayButton() {
    h.world().scenes().LoadScene("MainMenu");
    h.Frames(3);
    auto* panel = FindInScene<content::MainMenuPlayPanel>();
    EXPECT_NE(panel, nullptr);
    return panel && panel->playButton ? ScreenPoint(panel->playButton->gameObject()) : Point{0, 0};
  }
  // Level `playerScore` as the binary will deal it, with its intro over and the preview of a powerup
  // it unlocks closed: where that preview's close button was, and the level's winning taps.
  LevelPlan PlanLevel(int playerScore) {
    LevelPlan plan;
    PlayMain(playerScore);
    h.RunFor(3);
    if (auto* preview = Active<foundation::PreviewPopup>()) {
      EXPECT_FALSE(preview->closeButtons.empty());
      if (!preview->closeButtons.empty() && preview->closeButtons.front()) {
        engine::Button* close = preview->closeButtons.front().Get();
        plan.previewClose = ScreenPoint(close->gameObject());
        Tap(close);
        Settle();
      }
      EXPECT_EQ(Active<foundation::PreviewPopup>(), nullptr);
    }
    const core_game::LevelConfig& level = *CoreGameContainer::ActiveLevelConfig();
    auto order = core_game::testing_support::SolveLevel(level, level.TileBarSize);
    EXPECT_TRUE(order) << "level " << playerScore + 1 << " has no winning order";
    if (order)
      for (const SolverTap& tap : *order) plan.taps.push_back(TilePoint(tap));
    return plan;
  }
  Point WinReturnButton() {
    Level().WinLevel();
    Settle();
    auto* popup = Active<core_game::WinPopup>();
    EXPECT_NE(popup, nullptr);
    return popup && popup->returnToMenuButton ? ScreenPoint(popup->returnToMenuButton->gameObject())
                                              : Point{0, 0};
  }

  int Run(const std::string& script, int frames, const std::string& screenshot = "") {
    const fs::path input = dir / "input.txt";
    std::ofstream(input) << script;
    std::string cmd = "'" KASHI_BINARY "' --headless --frames " + std::to_string(frames) + " --input '" +
                      input.string() + "' --data-dir '" + (dir / "data").string() + "'";
    if (!screenshot.empty()) cmd += " --screenshot '" + screenshot + "'";
    cmd += " 2>'" + (dir / "stderr.txt").string() + "' >/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
};

TEST_F(AppLevelsTest, LevelsOneToThreeAreWonInARowFromTheMainMenu) {
  const Point play = MenuPlayButton();
  std::vector<LevelPlan> levels;
  for (int score = 0; score < 3; ++score) levels.push_back(PlanLevel(score));
  ASSERT_TRUE(levels[2].previewClose) << "level 3 unlocks the take-back and shows it";
  const Point winReturn = WinReturnButton();

  InputScript script(kMenuUpFrame);
  for (const LevelPlan& level : levels) {
    ASSERT_FALSE(level.taps.empty());
    script.Tap(play, kIntroFrames);
    if (level.previewClose) script.Tap(*level.previewClose, kPopupCloseFrames);
    for (const Point& p : level.taps) script.Tap(p, kFramesPerTap);
    script.Wait(kWinPopupFrames - kFramesPerTap);
    script.Tap(winReturn, kMenuAgainFrames);
  }
  ASSERT_EQ(Run(script.text(), script.frame()), 0);
  engine::SqlitePrefs prefs((dir / "data/prefs.db").string());
  EXPECT_EQ(prefs.GetInt("PlayerScore", -1), 3);
  EXPECT_EQ(prefs.GetInt("PlayerStar", -1), 3) << "each return to the menu credits the level's star";
}

}  // namespace
}  // namespace levelend_test
