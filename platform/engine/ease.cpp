/*
 * Maps a time fraction to an eased fraction. EvaluateEase picks one formula per curve and leaves
 * the bounce, elastic and flash families to the helpers, which depend on nothing but their
 * arguments. The fraction is not clamped for every curve: Linear returns what it is given, while
 * the elastic and flash helpers hold their end values outside 0 to 1.
 */
#include "platform/engine/ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

float Clamp(float v, float lo, float hi) {
  return std::min(std::max(v, lo), hi);
}
float InOutQuad(float t) {
  return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

// Four parabolas of equal steepness. Since k is d squared, the first reaches 1 at t = 1/d, about
// 0.364. Each later one is centred in its own stretch and lifted so that both its edges touch 1:
// the second has half-width 0.5/d, which gives 0.25 + 0.75. Changing one constant alone makes the
// curve jump.
float OutBounce(float t) {
  constexpr float k = 7.5625f, d = 2.75f;
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}

// The phase shift that makes an elastic curve of this amplitude start at 0.
float ElasticShift(float& amplitude, float period) {
  // asin(1 / amplitude) needs an amplitude of at least 1. The reference parameter hands the raised
  // value back to the caller, whose wave must use the same amplitude as the shift. A quarter
  // period is what the formula below gives for exactly 1.
  if (amplitude < 1) {
    amplitude = 1;
    return period / 4;
  }
  return period / kTwoPi * std::asin(1 / amplitude);
}

float InElastic(float t, float amplitude, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (period == 0) period = 0.3f;
  float s = ElasticShift(amplitude, period);
  // Time now runs from -1 to 0, so the wave grows from 2^-10 of its size to full size. At 0 the
  // sine is -1/amplitude, and the result is 1.
  t -= 1;
  return -(amplitude * std::exp2(10 * t) * std::sin((t - s) * kTwoPi / period));
}

float OutElastic(float t, float amplitude, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (period == 0) period = 0.3f;
  float s = ElasticShift(amplitude, period);
  return amplitude * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / period) + 1;
}

float InOutElastic(float t, float amplitude, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (period == 0) period = 0.3f * 1.5f;
  float s = ElasticShift(amplitude, period);
  // Rescales time to -1..1: a growing wave before the middle, a decaying one after it. At 0 the
  // wave is -1/amplitude, so both halves meet at 0.5.
  t = t * 2 - 1;
  float wave = std::sin((t - s) * kTwoPi / period);
  if (t < 0) return -0.5f * amplitude * std::exp2(10 * t) * wave;
  return amplitude * std::exp2(-10 * t) * wave * 0.5f + 1;
}

// Flashes: the value runs up and down `count` times; odd legs rise from 0 to 1, even legs fall back,
// each leg shaped by `shape`. An odd count ends at 1, an even count back at 0.
template <class Shape>
float Flashes(float t, float countValue, Shape shape) {
  // The default overshoot of 1.70158 rounds to 2 legs, so an unset count ends back at 0.
  int count = std::max(1, static_cast<int>(std::lround(countValue)));
  float phase = Clamp(t, 0.f, 1.f) * static_cast<float>(count);
  // At t = 1 the phase equals the count and would open one leg too many; the cap keeps it at the
  // end of the last. With 3 legs, phase 3 gives leg 2 and local 1.
  int leg = std::min(static_cast<int>(phase), count - 1);
  float local = shape(phase - static_cast<float>(leg));
  return leg % 2 == 0 ? local : 1 - local;
}

}  // namespace

float EvaluateEase(Ease ease, float t, float overshoot, float period) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad:
      return t * t;
    case Ease::InOutQuad:
      return InOutQuad(t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      // Half of (2t) cubed; the other half mirrors it. 0.25 gives 0.0625 and 0.75 gives 0.9375.
      // The quartic and quintic in-out curves are built the same way.
      if (t < 0.5f) return 4 * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1;
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      float u = 2 * t - 2;
      return 1 - 0.5f * u * u * u * u;
    }
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1;
      return u * u * u * u * u + 1;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * u * u * u * u * u + 1;
    }
    // The exponential curves never quite reach their ends by formula, so the ends are set exactly.
    case Ease::InExpo:
      return t <= 0 ? 0 : std::exp2(10 * (t - 1));
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      if (t < 0.5f) return 0.5f * std::exp2(10 * (2 * t - 1));
      return 0.5f * (2 - std::exp2(-10 * (2 * t - 1)));
    case Ease::InCirc:
      // The max keeps the square root real when t strays past 1.
      return 1 - std::sqrt(std::max(0.f, 1 - t * t));
    case Ease::OutCirc: {
      float u = t - 1;
      return std::sqrt(std::max(0.f, 1 - u * u));
    }
    case Ease::InOutCirc: {
      float u = 2 * t;
      if (u < 1) return -0.5f * (std::sqrt(std::max(0.f, 1 - u * u)) - 1);
      u -= 2;
      return 0.5f * (std::sqrt(std::max(0.f, 1 - u * u)) + 1);
    }
    case Ease::InElastic:
      return InElastic(t, overshoot, period);
    case Ease::OutElastic:
      return OutElastic(t, overshoot, period);
    case Ease::InOutElastic:
      return InOutElastic(t, overshoot, period);
    case Ease::InBack:
      // Below zero until t = overshoot / (overshoot + 1), about 0.63 by default.
      return t * t * ((overshoot + 1) * t - overshoot);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((overshoot + 1) * u + overshoot) + 1;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, so the overshoot is enlarged to keep the dip near 10 %.
      float s = overshoot * 1.525f;
      float u = 2 * t;
      if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) * 0.5f : OutBounce(2 * t - 1) * 0.5f + 0.5f;
    case Ease::Flash:
      return Flashes(t, overshoot, [](float u) { return u; });
    case Ease::InFlash:
      return Flashes(t, overshoot, [](float u) { return u * u; });
    case Ease::OutFlash:
      return Flashes(t, overshoot, [](float u) { return u * (2 - u); });
    case Ease::InOutFlash:
      return Flashes(t, overshoot, InOutQuad);
    case Ease::INTERNAL_Zero:
      return 1;
    case Ease::Unset:
    case Ease::INTERNAL_Custom:
    case Ease::OutQuad:
      break;
  }
  // OutQuad. A number outside the enumeration matches no case and ends here too.
  return t * (2 - t);
}

}  // namespace engine
