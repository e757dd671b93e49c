// One whole frame of the core-game scene playing the largest shipped level: the world's step (input,
// updates, tasks, tweens) and the offscreen draw, at the reference 1080 × 1920 and at the default
// window's 540 × 960. Measured on the settled board, and mid-intro with the falls held still (frames of
// no time) so that every iteration draws the same scene, most tiles still far above the screen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/core_game/direct_level_generator.h"
#include "content/scenes/game_scenes.h"
#include "core_game/model/level_repo.h"
#include "foundation/utils/random.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/draw_order.h"
#include "platform/engine/world.h"
#include "platform/render/draw_list.h"
#include "platform/render/font_library.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/text_measurer.h"
#include "platform/render/text_renderer.h"

namespace {

constexpr double kFrame = 1.0 / 60;

int LargestLevel(engine::World& world) {
  auto repo = world.assets().Load<core_game::LevelRepo>("LevelRepo");
  int largest = 0;
  for (int i = 0; i < static_cast<int>(repo->levels.size()); ++i)
    if (repo->levels[i].GetLevelTileNumber() > repo->levels[largest].GetLevelTileNumber()) largest = i;
  return largest;
}

void BM_CoreGameFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const bool midIntro = state.range(2) != 0;
  // One pattern every run, so runs compare.
  foundation::Random::InitState(1);
  auto world = std::make_unique<engine::World>();
  const auto& roots = world->assets().Roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    platform::FontLibrary::Shared().AddSearchDirectory(it->string());
  platform::InstallTextMeasurer();
  content::RegisterGameContent(*world);
  const int level = LargestLevel(*world);
  content::StartLevelDirectly(level);
  world->scenes().LoadScene("CoreGame");
  // 0.8 s in, the first layers are landing; after 5 s every fall is over.
  const int warmUpFrames = midIntro ? 48 : 300;
  for (int i = 0; i < warmUpFrames; ++i) world->Step(kFrame);
  platform::OffscreenRenderer renderer(width, height);
  renderer.Render(*world);  // fills the text cache
  const double dt = midIntro ? 0 : kFrame;
  for (auto _ : state) {
    world->Step(dt);
    renderer.Render(*world);
    benchmark::DoNotOptimize(renderer.surface().pixels());
  }
  // What the frame draws: commands, those tinted (covered tiles), and the device pixels they cover.
  const auto commands = platform::BuildDrawList(engine::CollectDrawOrder(*world), renderer.viewport(),
                                                platform::TextRenderer::Shared());
  double pixels = 0, tinted = 0;
  for (const platform::DrawCommand& c : commands) {
    const engine::Vec2 size = {std::abs(c.toDevice.a) * c.region.width,
                               std::abs(c.toDevice.d) * c.region.height};
    pixels += size.x * size.y;
    if (c.source == platform::DrawCommand::Source::Texture &&
        (c.color.r < 1 || c.color.g < 1 || c.color.b < 1))
      ++tinted;
  }
  state.counters["commands"] = static_cast<double>(commands.size());
  state.counters["tinted"] = tinted;
  state.counters["Mpx"] = pixels / 1e6;
  state.SetLabel("level " + std::to_string(level + 1) + ", " + std::to_string(width) + "x" +
                 std::to_string(height) + (midIntro ? ", mid-intro" : ", settled"));
}
BENCHMARK(BM_CoreGameFrame)
    ->ArgNames({"w", "h", "intro"})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
