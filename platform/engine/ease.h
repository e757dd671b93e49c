#pragma once

namespace engine {

// Easing curves. The numbers are stored in designer data (animation recipes, level files), so they
// must never be renumbered.
enum class Ease : int {
  Unset = 0,
  Linear = 1,
  InSine = 2,
  OutSine = 3,
  InOutSine = 4,
  InQuad = 5,
  OutQuad = 6,
  InOutQuad = 7,
  InCubic = 8,
  OutCubic = 9,
  InOutCubic = 10,
  InQuart = 11,
  OutQuart = 12,
  InOutQuart = 13,
  InQuint = 14,
  OutQuint = 15,
  InOutQuint = 16,
  InExpo = 17,
  OutExpo = 18,
  InOutExpo = 19,
  InCirc = 20,
  OutCirc = 21,
  InOutCirc = 22,
  InElastic = 23,
  OutElastic = 24,
  InOutElastic = 25,
  InBack = 26,
  OutBack = 27,
  InOutBack = 28,
  InBounce = 29,
  OutBounce = 30,
  InOutBounce = 31,
  Flash = 32,
  InFlash = 33,
  OutFlash = 34,
  InOutFlash = 35,
  INTERNAL_Zero = 36,
  INTERNAL_Custom = 37,
};

// Overshoot of the Back curves (about 10 %), and the amplitude of the Elastic ones, unless set.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased fraction at `t` in [0, 1]. `overshootOrAmplitude` is the overshoot of the Back curves, the
// amplitude of the Elastic curves (values below 1 count as 1) and the number of flashes of the Flash
// curves; `period` is the period of the Elastic curves (0: the usual 0.3, or 0.45 for in-out).
// Unset and INTERNAL_Custom (there are no custom curves here) fall back to OutQuad, the default;
// INTERNAL_Zero is the curve of a zero-length tween, already at its end.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);

}  // namespace engine
