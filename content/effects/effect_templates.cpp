/*
 * Builds the visual effects and their particle pictures entirely in code. Each effect builder
 * calls Root, which adds a ParticleSystem with a named picture, and then fills in the numbers of
 * its motion and colour. The pictures come from shape functions: ParticleSprite picks one, Draw
 * samples it into a white texture, and the finished sprite is kept by name so that effects share
 * it. RegisterEffectTemplates ties the builders to their asset names.
 */
#include "content/effects/effect_templates.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/media/particle_system.h"

namespace content {
namespace {

using engine::Color;
using platform::MinMax;
using platform::ParticleSystem;

// A white picture of `size` pixels whose coverage at each pixel centre (-1..1 on both axes) the
// shape gives; particles tint it with their colour.
std::shared_ptr<engine::Sprite> Draw(const std::string& key, int size,
                                     const std::function<float(float, float)>& shape) {
  auto texture = std::make_shared<engine::Texture>();
  texture->key = key;
  texture->width = texture->height = size;
  // Widened before multiplying, so the pixel count is computed as size_t and not as int.
  texture->pixels.resize(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Adding 0.5 samples the middle of the pixel and keeps the picture symmetric: at size 64, x
      // = 0 gives about -0.984 and x = 63 gives about 0.984.
      const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
      // The clamp is needed because a shape may return more than 1, and a value above 255 would
      // spill into the neighbouring channel. Coverage 0.5 becomes 128.
      const auto a = static_cast<uint32_t>(std::lround(std::clamp(shape(u, v), 0.f, 1.f) * 255));
      texture->pixels[static_cast<size_t>(y) * size + x] =
          (a << 24) | (a << 16) | (a << 8) | a;  // premultiplied white
    }
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->key = key;
  sprite->texture = texture;
  sprite->rect = {0, 0, static_cast<float>(size), static_cast<float>(size)};
  return sprite;
}

// Antialiased coverage of the inside of a signed distance given in units of the picture's half-size.
float Inside(float distance, int size) {
  // Multiplying by size / 2 turns the distance into pixels, so coverage falls from 1 to 0 across
  // one pixel centred on the edge. At size 48, a distance of 0 gives 0.5 and 1/48 gives 0.
  return std::clamp(0.5f - distance * size / 2, 0.f, 1.f);
}

// The common start of the effect builders. The root gets no area of its own, and the returned
// system belongs to it, so the reference is good only while the root keeps that component.
ParticleSystem& Root(engine::GameObject& root, const std::string& sprite) {
  root.transform().sizeDelta = {0, 0};
  auto* ps = root.AddComponent<ParticleSystem>();
  ps->sprite = ParticleSprite(sprite);
  return *ps;
}

// A burst is a time and a count: 26 sparks at once. With no direction or spread given, the
// system's defaults decide where they fly. The longest life, 0.7 s, ends within the 0.8 s
// duration.
void Explode(engine::GameObject& root) {
  auto& ps = Root(root, "spark");
  ps.bursts = {{0, 26}};
  ps.duration = 0.8f;
  ps.startLifetime = {0.4f, 0.7f};
  ps.startSpeed = {420, 760};
  ps.startSize = {40, 70};
  ps.startRotation = {0, 90};
  ps.drag = 2.2f;
  ps.startColors = {Color::Hex(0xffd166), Color::Hex(0xff8c42), Color::Hex(0xfff3c4)};
  ps.endSizeFactor = 0.2f;
  ps.endAlpha = 0;
}

// A smaller, quicker relative of Explode: 10 sparks that are gone after at most 0.34 s.
void Hit(engine::GameObject& root) {
  auto& ps = Root(root, "spark");
  ps.bursts = {{0, 10}};
  ps.duration = 0.4f;
  ps.startLifetime = {0.22f, 0.34f};
  ps.startSpeed = {260, 420};
  ps.startSize = {30, 50};
  ps.drag = 3;
  ps.startColors = {Color::White(), Color::Hex(0xfff3c4)};
  ps.endSizeFactor = 0.3f;
  ps.endAlpha = 0;
}

// The one looping effect here, fed by a steady rate instead of bursts. At 32 particles a second
// living 0.55 to 0.9 s, roughly 18 to 29 are alive at a time once it has settled.
void Fire(engine::GameObject& root) {
  auto& ps = Root(root, "puff");
  ps.looping = true;
  ps.duration = 1;
  ps.rateOverTime = 32;
  ps.direction = 0;
  ps.spread = 35;
  ps.radius = 20;
  ps.startLifetime = {0.55f, 0.9f};
  ps.startSpeed = {120, 210};
  ps.startSize = {50, 90};
  ps.startColors = {Color::Hex(0xff7b1c), Color::Hex(0xffb340), Color::Hex(0xe8412c)};
  ps.endSizeFactor = 0.3f;
  ps.endAlpha = 0;
}

// Two bursts, 14 sparks and then 10 more after 0.15 s; the negative y gravity pulls them back
// down.
void Construct(engine::GameObject& root) {
  auto& ps = Root(root, "spark");
  ps.bursts = {{0, 14}, {0.15f, 10}};
  ps.duration = 0.8f;
  ps.direction = 0;
  ps.spread = 160;
  ps.startLifetime = {0.5f, 0.8f};
  ps.startSpeed = {180, 320};
  ps.startSize = {36, 64};
  ps.gravity = {0, -400};
  ps.angularVelocity = {-180, 180};
  ps.startColors = {Color::Hex(0xe9b949), Color::Hex(0xfff1c1), Color::Hex(0x1fb5a8)};
  ps.endAlpha = 0;
}

// An end size factor above 1 makes the puffs spread while they fade: one born at 100 ends at 160.
void Destruct(engine::GameObject& root) {
  auto& ps = Root(root, "puff");
  ps.bursts = {{0, 18}};
  ps.duration = 1;
  ps.startLifetime = {0.6f, 1.0f};
  ps.startSpeed = {90, 220};
  ps.startSize = {70, 130};
  ps.gravity = {0, -160};
  ps.drag = 1.5f;
  ps.startColors = {Color::Hex(0x9a8f87, 0.85f), Color::Hex(0x6f6660, 0.85f), Color::Hex(0xc8bfb6, 0.85f)};
  ps.endSizeFactor = 1.6f;
  ps.endAlpha = 0;
}

void MagicPoof(engine::GameObject& root) {
  auto& ps = Root(root, "puff");
  ps.bursts = {{0, 12}};
  ps.duration = 0.6f;
  ps.startLifetime = {0.3f, 0.45f};
  ps.startSpeed = {60, 160};
  ps.startSize = {200, 250};  // callers pass the range that fits the tile
  ps.drag = 3;
  ps.startColors = {Color::Hex(0xffffff, 0.8f), Color::Hex(0xe6dcff, 0.8f), Color::Hex(0xfff3c4, 0.8f)};
  ps.endSizeFactor = 1.4f;
  ps.endAlpha = 0;
}

void WaterBlast(engine::GameObject& root) {
  auto& ps = Root(root, "drop");
  ps.bursts = {{0, 22}};
  ps.duration = 1;
  ps.direction = 0;
  ps.spread = 120;
  ps.startLifetime = {0.5f, 0.8f};
  ps.startSpeed = {420, 640};
  ps.startSize = {26, 48};
  ps.gravity = {0, -1600};
  ps.startColors = {Color::Hex(0x4fc3f7), Color::Hex(0x81d4fa), Color::Hex(0xe1f5fe)};
  ps.endSizeFactor = 0.6f;
  ps.endAlpha = 0.2f;
}

void PartyConfetti(engine::GameObject& root) {
  auto& ps = Root(root, "confetti");
  ps.bursts = {{0, 50}, {0.2f, 30}};
  ps.duration = 1.5f;
  ps.direction = 0;
  ps.spread = 80;
  ps.startLifetime = {1.2f, 1.8f};
  ps.startSpeed = {700, 1150};
  ps.startSize = {30, 46};
  ps.startRotation = {0, 360};
  ps.angularVelocity = {-420, 420};
  ps.gravity = {0, -1300};
  ps.drag = 1.2f;
  // Leaves room above the 80 pieces that the two bursts emit, so the cap does not cut the second
  // one short.
  ps.maxParticles = 120;
  ps.startColors = {Color::Hex(0xe4577a), Color::Hex(0x1fb5a8), Color::Hex(0xe9b949), Color::Hex(0x7e6bd9),
                    Color::Hex(0x4fc3f7)};
  ps.endAlpha = 0.6f;
}

}  // namespace

// Looks in the cache first and draws on a miss. A name that matches no branch gets the soft puff
// and is remembered under that name too.
std::shared_ptr<engine::Sprite> ParticleSprite(const std::string& name) {
  static std::map<std::string, std::shared_ptr<engine::Sprite>> drawn;
  if (auto it = drawn.find(name); it != drawn.end()) return it->second;
  std::shared_ptr<engine::Sprite> sprite;
  if (name == "spark") {
    // constexpr, so the lambda can use it without capturing it.
    constexpr int kSize = 64;
    sprite = Draw("particles/spark", kSize, [](float u, float v) {
      // Two thin diamonds, one lying and one standing; taking the smaller value joins them into a
      // star. At (0.5, 0) a is 0.5, which is inside; at (0.5, 0.5) both are 2.5, which is outside.
      const float a = std::abs(u) + std::abs(v) * 4, b = std::abs(u) * 4 + std::abs(v);
      // The factor 0.25 roughly undoes the steepness of 4 in the diamonds, so Inside receives
      // something close to a true distance. The added glow is 0.35 at the centre and reaches 0 at
      // radius 0.5; Draw clamps the sum.
      return Inside((std::min(a, b) - 1) * 0.25f, kSize) + 0.35f * std::max(0.f, 1 - std::hypot(u, v) * 2);
    });
  } else if (name == "drop") {
    constexpr int kSize = 48;
    sprite = Draw("particles/drop", kSize, [](float u, float v) {
      // A round bottom drawn out into a point at the top (texture rows run downwards: v < 0 is the top).
      const float width = v < 0 ? 0.7f * (1 + v) : 0.7f * std::sqrt(std::max(0.f, 1 - v * v));
      // Both halves are 0.7 wide at v = 0, so they meet without a step. The width is 0 at the tip
      // (v = -1), 0.35 at v = -0.5 and about 0.61 at v = 0.5.
      return Inside(std::abs(u) - width, kSize);
    });
  } else if (name == "confetti") {
    constexpr int kSize = 32;
    sprite = Draw("particles/confetti", kSize, [](float u, float v) {
      const float qx = std::abs(u) - 0.8f, qy = std::abs(v) - 0.4f;
      // The signed distance to a box of half-size 0.8 by 0.4, grown by a corner radius of 0.1, so
      // it reaches 0.9 and 0.5. At (0.9, 0) the terms are 0.1 + 0 - 0.1 = 0, exactly on the edge.
      return Inside(std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - 0.1f,
                    kSize);
    });
  } else {
    constexpr int kSize = 96;
    sprite = Draw("particles/puff", kSize, [](float u, float v) {
      const float r = std::hypot(u, v);
      // The picture's corners have r up to about 1.41, where a negative base with a fractional
      // power would give NaN, hence the cut at 1. Halfway out the coverage is about 0.33.
      return r >= 1 ? 0.f : std::pow(1 - r, 1.6f);
    });
  }
  drawn[name] = sprite;
  return sprite;
}

// Passes the builders as functions; a particle picture is drawn when a builder that needs it first
// runs.
void RegisterEffectTemplates(engine::Assets& assets) {
  assets.RegisterTemplate("Effects/Explode", Explode);
  assets.RegisterTemplate("Effects/Hit", Hit);
  assets.RegisterTemplate("Effects/Fire", Fire);
  assets.RegisterTemplate("Effects/Construct", Construct);
  assets.RegisterTemplate("Effects/Destruct", Destruct);
  assets.RegisterTemplate("Effects/MagicPoof", MagicPoof);
  assets.RegisterTemplate("Effects/WaterBlast", WaterBlast);
  assets.RegisterTemplate("Effects/PartyConfetti", PartyConfetti);
}

}  // namespace content
