// One offscreen (pixman) frame of a busy board: 150 textured tiles, alpha-blended, and 20 text labels,
// drawn at the reference 1080 × 1920 and at the default window's 540 × 960. Labels are static, as
// most are, so the figure includes the cache lookups but not rasterising.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/engine/scene.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"
#include "platform/render/offscreen_renderer.h"

namespace {

using namespace engine;

// A 160 px tile picture: an opaque rounded body with a soft, semi-transparent rim, like the faces.
std::shared_ptr<Sprite> TileSprite() {
  auto t = std::make_shared<Texture>();
  t->width = t->height = 160;
  t->pixels.resize(160 * 160);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 160; ++x) {
      const float d = std::hypot(x - 79.5f, y - 79.5f);
      const float a = std::clamp((78 - d) / 8, 0.f, 1.f);
      const auto A = static_cast<uint32_t>(a * 255);
      t->pixels[y * 160 + x] = (A << 24) | ((A * 220 / 255) << 16) | ((A * 180 / 255) << 8) | (A * 90 / 255);
    }
  auto s = std::make_shared<Sprite>();
  s->texture = t;
  s->rect = {0, 0, 160, 160};
  return s;
}

void BuildBoard(World& world) {
  world.scenes().Register("Bench", 0, [](Scene&) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* bg = GameObject::Create("Background", canvas);
    bg->transform().Stretch();
    bg->AddComponent<Image>()->color = Color::Hex(0x22395B);
    auto sprite = TileSprite();
    for (int i = 0; i < 150; ++i) {
      auto* go = GameObject::Create("tile" + std::to_string(i), canvas);
      RectTransform& t = go->transform();
      t.anchorMin = t.anchorMax = t.pivot = {0, 0};
      // Ten columns of overlapping layers, as a board of stacked tiles looks.
      t.anchoredPosition = {60.f + (i % 10) * 96.f + (i / 50) * 30.f,
                            400.f + ((i / 10) % 5) * 200.f + (i / 50) * 30.f};
      t.sizeDelta = {118, 118};
      auto* img = go->AddComponent<Image>();
      img->sprite = sprite;
    }
    for (int i = 0; i < 20; ++i) {
      auto* go = GameObject::Create("label" + std::to_string(i), canvas);
      RectTransform& t = go->transform();
      t.anchorMin = t.anchorMax = t.pivot = {0, 0};
      t.anchoredPosition = {40.f + (i % 2) * 520.f, 1500.f + (i / 2) * 40.f};
      t.sizeDelta = {500, 60};
      auto* text = go->AddComponent<Text>();
      text->text = "امتیاز سطح " + std::to_string(i) + " از ۲۰";
      text->fontSize = 36;
      text->color = Color::White();
    }
  });
  world.scenes().LoadScene("Bench");
}

void BM_OffscreenFrame(benchmark::State& state) {
  World world;
  BuildBoard(world);
  world.Step(1.0 / 60);
  platform::OffscreenRenderer renderer(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  renderer.Render(world);  // fills the label cache
  for (auto _ : state) {
    renderer.Render(world);
    benchmark::DoNotOptimize(renderer.surface().pixels());
  }
  state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)));
}
BENCHMARK(BM_OffscreenFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

}  // namespace
