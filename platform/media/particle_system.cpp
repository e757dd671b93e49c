/*
 * Simulates particles as plain values and mirrors them onto child image objects. Simulate ages and
 * moves the living particles, removes the dead, emits new ones from the bursts and the steady
 * rate, and ends with SyncViews, which writes each particle to the view at the same index.
 */
#include "platform/media/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/time.h"
#include "platform/engine/ui/image.h"

namespace platform {
namespace {
constexpr float kDegrees = 3.14159265358979f / 180.f;
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // Seeded once per system, so a second Play continues the random sequence and does not repeat the
  // first run.
  if (!_seeded) {
    _random.seed(seed != 0 ? seed : std::random_device{}());
    _seeded = true;
  }
  _playing = true;
  _cycleTime = 0;
  _emitCarry = 0;
  _nextBurst = 0;
  // Emission begins with the next simulation step, so settings made right after the system is created
  // (its size range, its looping) already apply to the first burst.
  std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() {
  _playing = false;
}

void ParticleSystem::Clear() {
  _particles.clear();
  SyncViews();
}

float ParticleSystem::Draw(const MinMax& range) {
  // A constant takes no number from the generator. Bounds given in reverse are put in order below,
  // as the distribution requires.
  if (range.min == range.max) return range.min;
  std::uniform_real_distribution<float> d(std::min(range.min, range.max), std::max(range.min, range.max));
  return d(_random);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
    Particle p;
    // With direction 0 and spread 90 the angle lies between -45 and 45 degrees. An angle of 0
    // points up, (0, 1), and 90 points left, (-1, 0).
    const float angle = (direction + Draw({-spread / 2, spread / 2})) * kDegrees;
    const engine::Vec2 dir{-std::sin(angle), std::cos(angle)};
    // The birth offset lies along the particle's own heading, so it always starts out moving away
    // from the pivot when its speed is positive.
    p.position = dir * Draw({0, radius});
    p.velocity = dir * Draw(startSpeed);
    p.rotation = Draw(startRotation);
    p.angularVelocity = Draw(angularVelocity);
    p.startSize = Draw(startSize);
    // The floor keeps the lifetime above zero, because SyncViews divides by it.
    p.lifetime = std::max(0.01f, Draw(startLifetime));
    if (!startColors.empty()) {
      std::uniform_int_distribution<size_t> pick(0, startColors.size() - 1);
      p.color = startColors[pick(_random)];
    }
    _particles.push_back(p);
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  // Runs before emission, so particles born in this call start at age 0 and first move in the next
  // one.
  for (Particle& p : _particles) {
    p.age += seconds;
    p.velocity += gravity * seconds;
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor at 0 stops a long step from reversing
    // it.
    if (drag > 0) p.velocity = p.velocity * std::max(0.f, 1 - drag * seconds);
    p.position += p.velocity * seconds;
    p.rotation += p.angularVelocity * seconds;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (_playing) {
    float left = seconds;
    while (left > 0 && _playing) {
      // A step ends at the cycle's end at the latest. With duration 1, 0.9 s already run and 0.3 s
      // to go, it takes 0.1 s, wraps, then takes 0.2 s, so the bursts of both cycles fire.
      const float step = std::min(left, duration - _cycleTime);
      const float end = _cycleTime + step;
      while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= end) Emit(bursts[_nextBurst++].count);
      // The fraction is carried over: at 25 per second, a step of 0.1 s gives 2.5, emits 2 and
      // keeps 0.5, so the next such step emits 3.
      _emitCarry += rateOverTime * step;
      const int whole = static_cast<int>(_emitCarry);
      _emitCarry -= whole;
      Emit(whole);
      _cycleTime = end;
      left -= step;
      if (_cycleTime >= duration) {
        if (!looping) {
          _playing = false;
        } else {
          _cycleTime = 0;
          _nextBurst = 0;
        }
      }
      // With a duration of 0 the step is 0 and `left` never shrinks; this break prevents an
      // endless loop.
      if (duration <= 0) break;
    }
  }
  SyncViews();
}

void ParticleSystem::Update() {
  Simulate(engine::Time::unscaledDeltaTime());
}

void ParticleSystem::SyncViews() {
  std::erase_if(_views, [](const engine::Ref<engine::GameObject>& v) { return !v; });
  while (_views.size() < _particles.size()) {
    auto* view = engine::GameObject::Create("Particle", &gameObject());
    auto* image = view->AddComponent<engine::Image>();
    image->raycastTarget = false;
    _views.emplace_back(view);
  }
  for (size_t i = 0; i < _views.size(); ++i) {
    engine::GameObject* view = _views[i].Get();
    // Surplus views are hidden, not destroyed, so later particles can take them over.
    if (i >= _particles.size()) {
      if (view->activeSelf()) view->SetActive(false);
      continue;
    }
    const Particle& p = _particles[i];
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    const float size = p.startSize * engine::Lerp(1, endSizeFactor, t);
    auto& rt = view->transform();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.sizeDelta = {size, size};
    rt.SetLocalPosition(p.position);
    rt.localRotation = p.rotation;
    auto* image = view->GetComponent<engine::Image>();
    image->sprite = sprite;
    image->color = p.color;
    // The colour was just set afresh from the particle, so the fade does not build up over frames.
    // Alpha 0.8 with endAlpha 0 gives 0.4 at half the lifetime.
    image->color.a *= engine::Lerp(1, endAlpha, t);
    if (!view->activeSelf()) view->SetActive(true);
  }
}

void ParticleSystem::OnDestroy() {
  _particles.clear();
}

}  // namespace platform
