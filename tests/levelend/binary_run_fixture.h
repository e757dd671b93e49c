#pragma once
// Level-end scene tests that also run the game binary on a data folder of their own, replaying a script
// of taps worked out in the harness: each point tapped is found on the same boards and popups here.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core_game/board/level_view.h"
#include "core_game/board/tile_handler.h"
#include "core_game/model/level_config.h"
#include "core_game/model/tile_data_model_repo.h"
#include "core_game/powerups/power_up_handler.h"
#include "kashi_build_paths.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "tests/core_game/solver.h"
#include "tests/levelend/level_end_fixture.h"
#include "tests/story/past_the_intro.h"

namespace levelend_test {

constexpr int kScreenHeight = 1920;      // screen points count from the top left of the 1080 × 1920 frame
constexpr int kFramesPerTap = 45;        // a flight, a match pause and the shrink
constexpr int kPowerupSpareFrames = 30;  // on top of what a powerup took in the harness
constexpr int kReviveOfferFrames = 60;   // from the bar's last tile, the revive offer is in

struct Point {
  int x, y;
};

// A tap of the binary's input and the frames to wait after it.
struct ScriptTap {
  Point point;
  int framesAfter;
};

// The input file for the binary: taps and typing at frames counted on from the last one.
class InputScript {
 public:
  explicit InputScript(int firstFrame) : _frame(firstFrame) {}
  void Wait(int frames) { _frame += frames; }
  void Tap(ScriptTap tap) {
    _out << _frame << " tap " << tap.point.x << " " << tap.point.y << "\n";
    _frame += tap.framesAfter;
  }
  // Typed into the focused field.
  void Type(const std::string& text, int framesAfter) {
    _out << _frame << " text " << text << "\n";
    _frame += framesAfter;
  }
  int frame() const { return _frame; }
  std::string text() const { return _out.str(); }

 private:
  std::ostringstream _out;
  int _frame;
};

class BinaryRunTest : public LevelEndTest {
 protected:
  void SetUp() override {
    LevelEndTest::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("kashi_levelend_run_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    story_testing::FreshDataPastTheIntro(dir / "data");
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    LevelEndTest::TearDown();
  }

  // The binary's exit code, or -1 when it did not exit normally.
  int Run(const std::string& script, int frames, const std::string& screenshot = "",
          const std::string& extraArgs = "") {
    const std::filesystem::path input = dir / "input.txt";
    std::ofstream(input) << script;
    std::string cmd = "'" KASHI_BINARY "' --headless --frames " + std::to_string(frames) + " --input '" +
                      input.string() + "' --data-dir '" + (dir / "data").string() + "'";
    if (!screenshot.empty()) cmd += " --screenshot '" + screenshot + "'";
    if (!extraArgs.empty()) cmd += " " + extraArgs;
    cmd += " 2>'" + (dir / "stderr.txt").string() + "' >/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Whether a tile of `layer` at `cell` lies under a tile of a higher layer (within one cell each way).
  static bool CoveredFromAbove(const core_game::LevelConfig& level, int layer,
                               const core_game::TileGridPosition& cell) {
    for (int above = layer + 1; above < level.GetLayerNumber(); ++above)
      for (const auto& o : level.layers[above].tiles)
        if (std::abs(o.tileGridPosition.x - cell.x) <= 1 && std::abs(o.tileGridPosition.y - cell.y) <= 1)
          return true;
    return false;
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
  core_game::TileHandler* View(const core_game::TileStateKey& key) {
    return CoreGameContainer::LevelView()->FindTileHandler(key);
  }
  Point TilePoint(const core_game::TileStateKey& key) {
    core_game::TileHandler* tile = View(key);
    EXPECT_NE(tile, nullptr) << "no tile at (" << key.position.x << ", " << key.position.y << ") on layer "
                             << key.layer;
    return tile ? ScreenPoint(tile->gameObject()) : Point{0, 0};
  }
  // The taps that win the level the harness is playing, as the binary deals it: one a tile from
  // `firstFrame` on, `*lastFrame` the frame after the last.
  std::string TapsThatWinTheActiveLevel(int firstFrame, int* lastFrame) {
    const core_game::LevelConfig& level = *CoreGameContainer::ActiveLevelConfig();
    auto order = core_game::testing_support::SolveLevel(level, level.TileBarSize);
    EXPECT_TRUE(order);
    std::ostringstream out;
    int frame = firstFrame;
    for (const auto& tap : order ? *order : std::vector<core_game::testing_support::SolverTap>{}) {
      core_game::TileHandler* tile = View({tap.position, tap.layer});
      EXPECT_NE(tile, nullptr);
      if (!tile) continue;
      const Point p = ScreenPoint(tile->gameObject());
      out << frame << " tap " << p.x << " " << p.y << "\n";
      frame += kFramesPerTap;
    }
    *lastFrame = frame;
    return out.str();
  }
  // Steps until `done`, at most 20 seconds; the frames it took.
  int FramesUntil(const std::function<bool()>& done) {
    int frames = 0;
    for (; !done() && frames < 1200; ++frames) h.Step();
    EXPECT_TRUE(done()) << "still not done after " << frames << " frames";
    return frames;
  }
  // No powerup acting, and no tile flying, matching or shrinking.
  bool Still() {
    auto* handler = FindInScene<core_game::PowerUpHandler>();
    if (handler && handler->IsBusy()) return false;
    for (const auto& [key, view] : CoreGameContainer::ActiveLevelTileDataModelRepo()->TileHandlerCollection)
      if (engine::Component* v = view.Get(); v && engine::DOTween::IsTweening(&v->transform())) return false;
    return true;
  }
  // Taps in the harness as the binary will, and settles: the script's tap with the frames it took.
  ScriptTap TapAndSettle(engine::Component& target) {
    const Point point = ScreenPoint(target.gameObject());
    engine::testkit::Tap(h, target);
    h.Step();
    return {point, FramesUntil([this] { return Still(); }) + kPowerupSpareFrames};
  }
  static Point ButtonPoint(const engine::Ref<engine::Button>& button) {
    EXPECT_TRUE(button);
    return button ? ScreenPoint(button->gameObject()) : Point{0, 0};
  }
  // Level `playerScore` brought to the revive offer: the bar filled with tiles that make no set.
  std::vector<ScriptTap> PlanFillingTheBar(int playerScore) {
    PlayMain(playerScore);
    h.RunFor(3);
    const core_game::LevelConfig& level = *CoreGameContainer::ActiveLevelConfig();
    std::vector<ScriptTap> taps;
    std::map<core_game::TileType, int> taken;
    for (int l = level.GetLayerNumber() - 1; l >= 0 && static_cast<int>(taps.size()) < level.TileBarSize; --l)
      for (const auto& t : level.layers[l].tiles) {
        if (CoveredFromAbove(level, l, t.tileGridPosition) || taken[t.tileType] == level.TileMatchCount - 1)
          continue;
        ++taken[t.tileType];
        core_game::TileHandler* tile = View({t.tileGridPosition, l});
        if (!tile) continue;
        taps.push_back(TapAndSettle(*tile));
        if (static_cast<int>(taps.size()) == level.TileBarSize) break;
      }
    EXPECT_EQ(static_cast<int>(taps.size()), level.TileBarSize) << "not enough tiles that make no set";
    if (!taps.empty()) taps.back().framesAfter = kReviveOfferFrames;
    Settle();
    return taps;
  }

  std::filesystem::path dir;
};

}  // namespace levelend_test
