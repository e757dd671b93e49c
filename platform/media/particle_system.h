#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/texture.h"

namespace platform {

// A value drawn for each particle: a constant, or uniformly between two constants.
struct MinMax {
  float min = 0;
  float max = 0;
  MinMax() = default;
  MinMax(float constant) : min(constant), max(constant) {}
  MinMax(float lo, float hi) : min(lo), max(hi) {}
};

// Emits sprites from its object's pivot and draws each as a UI image under it, so the particles sit
// in the draw order of the user-interface element the system is placed on. Positions are in the
// system's local space (reference pixels, y up). It plays on unscaled time: effects are decoration and
// must not freeze when the game is paused by a time scale of 0.
class ParticleSystem : public engine::Component {
 public:
  struct Burst {
    float time = 0;  // seconds into each cycle
    int count = 0;
  };
  struct Particle {
    engine::Vec2 position;
    engine::Vec2 velocity;
    float rotation = 0;         // degrees
    float angularVelocity = 0;  // degrees per second
    float startSize = 0;
    float age = 0;
    float lifetime = 1;
    engine::Color color;
  };

  std::shared_ptr<engine::Sprite> sprite;
  float duration = 1;  // one emission cycle, seconds
  bool looping = false;
  bool playOnAwake = true;
  MinMax startLifetime{1};
  MinMax startSpeed{200};
  MinMax startSize{50};
  MinMax startRotation{0};
  MinMax angularVelocity{0};
  std::vector<engine::Color> startColors{engine::Color::White()};  // one picked per particle
  // Directions spread around `direction` (degrees, 0 = up) by up to ±spread/2; a disc of `radius`
  // around the pivot is where particles are born.
  float direction = 0;
  float spread = 360;
  float radius = 0;
  engine::Vec2 gravity{0, 0};  // reference pixels per second squared
  float drag = 0;              // fraction of the speed lost per second
  float rateOverTime = 0;      // particles per second during a cycle
  std::vector<Burst> bursts;
  int maxParticles = 200;
  float endSizeFactor = 1;  // size at the end of a particle's life, as a share of its start size
  float endAlpha = 1;       // opacity at the end of a particle's life
  uint32_t seed = 0;        // 0: a fresh seed for every system

  void Play();
  // Stops emitting; the particles alive live out their lives.
  void Stop();
  // Removes every particle at once.
  void Clear();
  bool isPlaying() const { return _playing; }
  // Playing, or with particles still alive.
  bool isAlive() const { return _playing || !_particles.empty(); }
  const std::vector<Particle>& particles() const { return _particles; }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  // Advances by `seconds` (Update does this with the frame's unscaled time).
  void Simulate(float seconds);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Emit(int count);
  float Draw(const MinMax& range);
  void SyncViews();

  std::mt19937 _random;
  bool _seeded = false;
  bool _playing = false;
  float _cycleTime = 0;
  float _emitCarry = 0;
  size_t _nextBurst = 0;
  std::vector<Particle> _particles;
  std::vector<engine::Ref<engine::GameObject>> _views;  // one image object per live particle, reused
};

}  // namespace platform
