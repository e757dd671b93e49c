// One whole frame of the core-game scene playing the largest shipped level: the world's step (input,
// updates, tasks, tweens) and the offscreen draw, at the reference 1080 × 1920 and at the default
// window's 540 × 960. Measured on the settled board, and mid-intro with the falls held still (frames of
// no time) so that every iteration draws the same scene, most tiles still far above the screen; that
// frame is drawn whole each time, as a frame where the tiles move is.
// Beside them, an anchor that measures the machine rather than the game: pixman alone compositing 150
// tiles of 118 px over a 1080 × 1920 picture. Compare the frames as ratios to it, since the machine's
// speed and load move every figure alike.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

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

void BM_Anchor(benchmark::State& state) {
  constexpr int kTile = 118, kWidth = 1080, kHeight = 1920;
  // An opaque rounded body with a soft, semi-transparent rim, like a tile plate.
  std::vector<uint32_t> tile(kTile * kTile), screen(static_cast<size_t>(kWidth) * kHeight, 0xff22395bu);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      const float d = std::hypot(x - (kTile - 1) / 2.f, y - (kTile - 1) / 2.f);
      const auto a = static_cast<uint32_t>(std::clamp((kTile / 2.f - 1 - d) / 6, 0.f, 1.f) * 255);
      tile[y * kTile + x] = (a << 24) | ((a * 220 / 255) << 16) | ((a * 180 / 255) << 8) | (a * 90 / 255);
    }
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kTile, kTile, tile.data(), kTile * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, screen.data(), kWidth * 4);
  for (auto _ : state) {
    // Ten columns of three overlapping layers.
    for (int i = 0; i < 150; ++i)
      pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0,
                               60 + (i % 10) * 96 + (i / 50) * 30, 400 + ((i / 10) % 5) * 200 + (i / 50) * 30,
                               kTile, kTile);
    benchmark::DoNotOptimize(screen.data());
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_Anchor)->Unit(benchmark::kMillisecond);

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
    if (midIntro) renderer.Invalidate();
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
  // What the last frame redrew, and the commands it could leave out as hidden.
  const platform::PixelRect redrawn = renderer.compositor().redrawn();
  state.counters["redrawnMpx"] = static_cast<double>(redrawn.width) * redrawn.height / 1e6;
  state.counters["hidden"] = static_cast<double>(renderer.compositor().hiddenCommands());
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
