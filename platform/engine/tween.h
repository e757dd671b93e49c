#pragma once
// Tweens: values driven over time by the frame loop. A tween is made by one of the DO... functions (or
// DOTween::To for any getter/setter pair), configured through its handle, and from then on owned by the
// world's TweenManager, which advances it once per frame between the task continuations and LateUpdate.
//
// Rules the game relies on:
// - A tween made during a frame first advances in the next frame's tween pass, so its first step
//   covers only time that passed after it was made. Start values are read when it first advances
//   (after its delay), so tweens chained in a sequence start where the previous one ended.
// - A tween runs on scaled time unless SetUpdate(true).
// - A tween whose target is destroyed is killed: OnKill runs, OnComplete does not. Tweens made on a
//   transform have that transform as target; the getter/setter helpers take the object that holds the
//   value as target and only call the getter and setter while it is alive, so those may capture a raw
//   pointer to it.
// - A tween that completes is killed at once: OnUpdate, OnComplete, then OnKill.
// - Tweens added to a sequence belong to it: they are no longer controlled or queried on their own
//   (IsTweening and Kill by target see the sequence, with the sequence's own target), and die with it.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/ease.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/task.h"

namespace engine {

class RectTransform;

enum class LoopType { Restart, Yoyo, Incremental };
enum class PathType { Linear, CatmullRom };
// Fast turns the short way round (at most 180°); FastBeyond360 turns by the whole difference.
enum class RotateMode { Fast, FastBeyond360 };

namespace detail {
class TweenCore;
}

// A handle to a tween. Copies share the tween; a default-constructed handle refers to none and every
// operation on it does nothing. The handle stays valid after the tween has ended (it then reads as
// inactive), so keeping one is always safe.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

  // --- settings; return the handle for chaining ---
  Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);
  // Once, before the first loop. Ignored after the tween has started or once it is in a sequence.
  Tween& SetDelay(float seconds);
  // count -1 (or any negative) loops forever; 0 counts as 1. Ignored once the tween is in a sequence,
  // where endless loops play once.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& SetUpdate(bool unscaledTime);
  Tween& SetTarget(Ref<Object> target);
  // Each callback replaces the one set before.
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  // Runs `callback(completed)` once, when the tween ends: for a tween on its own, after it is killed
  // (completed tells whether it reached its end first); for a tween in a sequence, when it first
  // reaches its end or is killed, whichever comes first. Runs at once when the tween has already ended
  // or the handle is empty. Listeners add up; this is what awaiting a tween is built on.
  Tween& WhenEnded(std::function<void(bool completed)> callback);

  // --- control; no effect on an ended tween or on one that is in a sequence ---
  // With complete, the tween first jumps to its end as Complete does.
  void Kill(bool complete = false);
  void Pause();
  void Play();
  // Jumps to the end of the last loop, fires OnComplete and kills the tween; even when paused or
  // still in its delay. No effect on an endless tween. The callbacks placed inside a sequence run only
  // withCallbacks.
  void Complete(bool withCallbacks = false);

  // --- state ---
  bool IsActive() const;    // not yet killed
  bool IsPlaying() const;   // active, not paused and not complete
  bool IsComplete() const;  // reached the end of its last loop
  // Seconds played, excluding the delay; of all loops or of the current one.
  float Elapsed(bool includeLoops = true) const;
  // Length of one loop or of all of them (infinity for endless tweens).
  float Duration(bool includeLoops = true) const;

  bool operator==(const Tween& other) const { return _core == other._core; }
  explicit operator bool() const { return _core != nullptr; }
  detail::TweenCore* core() const { return _core.get(); }

 protected:
  std::shared_ptr<detail::TweenCore> _core;
};

// A timeline of tweens, intervals and callbacks. Contents can be added until the sequence first
// advances; a tween added must not have started nor be in another sequence. A sequence's own ease is
// Linear unless set, and is applied to its whole timeline.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

  // After everything so far.
  Sequence& Append(Tween tween);
  // At the start of the tween appended, joined, inserted or prepended last.
  Sequence& Join(Tween tween);
  // At `atSeconds` from the start.
  Sequence& Insert(float atSeconds, Tween tween);
  // At the start, moving everything else back by the tween's length.
  Sequence& Prepend(Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

  Sequence& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0) {
    Tween::SetEase(ease, overshootOrAmplitude, period);
    return *this;
  }
  Sequence& SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
  }
  Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
    Tween::SetLoops(count, type);
    return *this;
  }
  Sequence& SetUpdate(bool unscaledTime) {
    Tween::SetUpdate(unscaledTime);
    return *this;
  }
  Sequence& SetTarget(Ref<Object> target) {
    Tween::SetTarget(target);
    return *this;
  }
  Sequence& OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
  }
  Sequence& OnKill(std::function<void()> callback) {
    Tween::OnKill(std::move(callback));
    return *this;
  }
  Sequence& OnUpdate(std::function<void()> callback) {
    Tween::OnUpdate(std::move(callback));
    return *this;
  }
};

// --- tweens of a transform (its target); a null transform gives an empty handle ---
Tween DOScale(RectTransform* target, float endValue, float duration);
Tween DOScale(RectTransform* target, Vec3 endValue, float duration);
// World (canvas) position of the pivot.
Tween DOMove(RectTransform* target, Vec2 endValue, float duration);
Tween DOMoveX(RectTransform* target, float endValue, float duration);
Tween DOMoveY(RectTransform* target, float endValue, float duration);
// Position of the pivot in the parent's space.
Tween DOLocalMove(RectTransform* target, Vec2 endValue, float duration);
// To `endValue` in the parent's space in `numJumps` hops of height `jumpPower`.
Tween DOLocalJump(RectTransform* target, Vec2 endValue, float jumpPower, int numJumps, float duration);
Tween DOLocalMoveX(RectTransform* target, float endValue, float duration);
Tween DOLocalMoveY(RectTransform* target, float endValue, float duration);
Tween DOAnchorPos(RectTransform* target, Vec2 endValue, float duration);
Tween DOAnchorPosX(RectTransform* target, float endValue, float duration);
Tween DOAnchorPosY(RectTransform* target, float endValue, float duration);
Tween DOSizeDelta(RectTransform* target, Vec2 endValue, float duration);
// Rotation about the view axis, degrees.
Tween DORotate(RectTransform* target, float endDegrees, float duration, RotateMode mode = RotateMode::Fast);
// Through world points, starting from where the transform is when the tween starts, at an even speed.
Tween DOPath(RectTransform* target, std::vector<Vec2> worldPoints, float duration,
             PathType pathType = PathType::Linear);

// --- tweens of a value held by a component (an alpha, a colour) ---
Tween DOFade(Ref<Object> target, std::function<float()> getter, std::function<void(float)> setter,
             float endValue, float duration);
// Only the colour's alpha moves; its other channels are left as they are at each step.
Tween DOFade(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
             float endValue, float duration);
Tween DOColor(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
              Color endValue, float duration);

namespace detail {
template <class T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration);
}

// Ends when the tween ends: completed, killed (by hand, by target, or with its target's destruction)
// or, for a tween inside a sequence, at its own end. The awaiting flow resumes in the task pass of the
// frame after (the tween pass comes after the task pass); a tween that has already ended, or an empty
// handle, ends the wait at once. A paused tween keeps the flow waiting.
Task<> AwaitCompletion(Tween tween);

class DOTween {
 public:
  // A tween of any getter/setter pair of float, int (rounded half to even), Vec2, Vec3 or Color; the
  // type is the getter's. No target unless SetTarget is called.
  template <class Getter, class Setter>
  static Tween To(Getter getter, Setter setter, std::decay_t<std::invoke_result_t<Getter&>> endValue,
                  float duration) {
    using T = std::decay_t<std::invoke_result_t<Getter&>>;
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vec2> ||
                      std::is_same_v<T, Vec3> || std::is_same_v<T, Color>,
                  "DOTween::To animates float, int, Vec2, Vec3 or Color");
    return detail::MakeValueTween<T>(std::function<T()>(std::move(getter)),
                                     std::function<void(T)>(std::move(setter)), endValue, duration);
  }
  static engine::Sequence Sequence();

  // Whether a tween with this target exists, playing, paused or still in its delay.
  static bool IsTweening(Ref<Object> target);
  // Kills every tween with this target (completing each first when asked); returns how many.
  static int Kill(Ref<Object> target, bool complete = false);
  static int KillAll(bool complete = false);
};

// The world's tweens. Only tweens that are not in a sequence are held here.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  void Update(float scaledDt, float unscaledDt);
  // Drops every tween without running its callbacks: the world is going away.
  void Shutdown();

  void Add(std::shared_ptr<detail::TweenCore> tween);
  bool IsTweening(Ref<Object> target) const;
  int Kill(Ref<Object> target, bool complete);
  int KillAll(bool complete);
  // Tweens alive and not in a sequence.
  int ActiveCount() const;

 private:
  std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
};

}  // namespace engine
