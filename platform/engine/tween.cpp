/*
 * Animates values over time. Once per frame the manager hands a free-standing tween its time step;
 * the tween uses up its delay, finds its loop and the place in it, eases that and writes the
 * value. A sequence is itself a tween whose move places its children on a timeline, so once
 * adopted they are stepped by it and leave the manager's list. A killed tween stays listed until
 * the end of an update pass, which releases its callbacks and drops it. Sequences must be built
 * before they start.
 */
#include "platform/engine/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/engine/completion_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine {
namespace detail {
namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Frame times arrive as floats; this absorbs their rounding so that, say, sixty 1/60 s frames finish a
// one-second tween.
constexpr double kTimeEpsilon = 1e-6;

// A callback that throws must not leave the tween or the manager half updated.
template <class F, class... Args>
void Invoke(const F& callback, Args... args) {
  // An empty std::function throws when called, so unset callbacks are filtered out here and
  // callers need no check of their own.
  if (!callback) return;
  try {
    callback(args...);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("exception in a tween callback: ") + e.what());
  } catch (...) {
    Debug::LogError("exception in a tween callback");
  }
}

int64_t CurrentFrame() {
  World* world = World::TryCurrent();
  return world ? world->time().frameCount : 0;
}
}  // namespace

// The state every tween and sequence shares. All times are seconds; `total` is the time played so far
// excluding the delay, from 0 to FullDuration().
class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  virtual ~TweenCore() = default;

  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  float period = 0;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  // What IsTweening and Kill match on. When it was set and its object is gone, the tween ends,
  // just as with bound.
  Ref<Object> target;
  Ref<Object> bound;  // the object whose value is written, when there is one
  std::function<void()> onComplete, onKill, onUpdate;
  std::vector<std::function<void(bool)>> endListeners;

  bool killed = false;
  bool paused = false;
  bool complete = false;
  // Set by Adopt and never cleared: a sequence now drives this tween, counts its delay and decides
  // when it moves, and handles lose control over it.
  bool nested = false;
  bool startedUp = false;
  bool delayDone = false;
  // The end listeners have been told. They hear of one end at most, even when a looping sequence
  // plays this tween many times, whereas onComplete runs again at each completion.
  bool ended = false;
  // True while Move is on the stack. A Complete or Kill(true) arriving then is noted in the two
  // pending flags below and carried out by Settle, so that the tween isn't moved again from inside
  // its own move.
  bool inGoto = false;
  bool pendingComplete = false;
  bool pendingCompleteKill = false;
  // The frame in which the tween was added. The manager first steps it in a later frame, which
  // leaves the rest of this one for settings and for adding to a sequence.
  int64_t createdFrame = 0;
  double delayElapsed = 0;
  double total = 0;

  virtual double LoopDuration() const = 0;
  // Moves the values to `total` (already set). False when the object written to is gone.
  virtual bool Move(bool fireCallbacks) = 0;
  // Moves the start and end one loop further, for incremental loops of an enclosing sequence.
  virtual void Increment() {}
  virtual void KillChildren() {}
  virtual void ReleaseChildren() {}

  int LoopCount() const {
    // An endless tween inside a sequence plays once, since an infinite item would leave the
    // sequence without a length. A count of 0 also means one loop.
    if (loops < 0) return nested ? 1 : -1;
    return loops == 0 ? 1 : loops;
  }
  double FullDuration() const {
    double d = LoopDuration();
    if (d <= 0) return 0;  // a zero-length tween is over at its first step, however it loops
    int n = LoopCount();
    return n < 0 ? kInfinity : d * n;
  }
  bool Endless() const { return std::isinf(FullDuration()); }
  bool HasTarget() const { return target.Id().generation != 0; }
  bool Alive() const {
    // Generation 0 means that no object was ever set, which is fine; a set reference that no
    // longer resolves means that the object was destroyed.
    if (HasTarget() && !target) return false;
    return bound.Id().generation == 0 || bound;
  }

  // The loop and the time within it at `t`. A loop boundary belongs to the loop that ends there.
  void Decompose(double t, int64_t& loop, double& pos) const {
    double d = LoopDuration();
    loop = 0;
    pos = 0;
    if (d <= 0) {
      // With no length there is no time to divide by, so the last loop is taken at once: loops = 3
      // gives loop 2 at position 0.
      loop = std::max(0, LoopCount() - 1);
      return;
    }
    int n = LoopCount();
    // At or past the end the position is pinned to the full loop length, so the last value is the
    // exact end and not the start of a loop that doesn't exist.
    if (n > 0 && t >= d * n) {
      loop = n - 1;
      pos = d;
      return;
    }
    if (t <= 0) return;
    // Rounding up and taking one off gives a boundary to the loop before it. With d = 2, t = 4
    // gives ceil(2) - 1 = loop 1 at position 2, and t = 5 gives ceil(2.5) - 1 = loop 2 at position
    // 1.
    loop = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(t / d)) - 1);
    pos = std::clamp(t - static_cast<double>(loop) * d, 0.0, d);
  }

  // Moves to an absolute played time, then reports it. fireCallbacks is handed to Move, where it
  // governs the callbacks placed in a sequence; onUpdate and onComplete run either way. Returns
  // false when Move found its object gone, and the caller must then kill the tween.
  bool GotoTotal(double t, bool fireCallbacks) {
    double full = FullDuration();
    t = std::clamp(t, 0.0, full);
    bool reachesEnd = !std::isinf(full) && t >= full - kTimeEpsilon;
    // Snapping to the full time makes the last step land exactly on the end, where a rounding
    // error would otherwise leave the tween a hair short for one more frame.
    if (reachesEnd) t = full;
    bool wasComplete = complete;
    total = t;
    complete = reachesEnd;
    inGoto = true;
    bool ok = Move(fireCallbacks);
    inGoto = false;
    if (!ok) return false;
    // A setter or a sequence callback may have killed the tween during the move. Its end has then
    // been reported already, so nothing more may be announced.
    if (killed) return true;
    Invoke(onUpdate);
    // wasComplete keeps onComplete from running again when a finished tween is moved to its end a
    // second time. The killed flag is read again because onUpdate may have killed it.
    if (complete && !wasComplete && !killed) {
      Invoke(onComplete);
      // A free-standing tween reports its end from KillNow, but a nested one stays alive after
      // completing, as its sequence may replay it, so its listeners are told here.
      if (nested) FireEnd(true);
    }
    return true;
  }

  // A tween on its own, once per frame.
  void Advance(double dt) {
    if (!delayDone) {
      delayElapsed += dt;
      if (delayElapsed + kTimeEpsilon < delay) return;
      // What the frame has left after the delay goes into the movement. With a delay of 0.05 and
      // frames of 0.02 the third frame brings 0.06, so the tween starts 0.01 in.
      dt = std::max(0.0, delayElapsed - delay);
      delayDone = true;
    }
    bool ok = GotoTotal(total + dt, true);
    Settle(ok);
  }

  void CompleteNow(bool withCallbacks) {
    // An endless tween has no end to jump to, so it is left as it is. For others any delay still
    // running is cut short.
    if (killed || Endless()) return;
    delayDone = true;
    bool ok = GotoTotal(FullDuration(), withCallbacks);
    Settle(ok);
  }

  // After a step of a tween on its own: kill it when it is over or lost, and carry out a Complete or
  // Kill(true) that a callback asked for while the tween was moving.
  void Settle(bool ok) {
    // The move itself may have killed the tween, and then a pending request no longer matters.
    if (killed) return;
    if (!ok) {
      KillNow();
      return;
    }
    if (pendingComplete || pendingCompleteKill) {
      bool thenKill = pendingCompleteKill;
      // The flags are cleared before CompleteNow, because that ends in Settle again and would
      // otherwise find them still set and recurse.
      pendingComplete = pendingCompleteKill = false;
      CompleteNow(false);
      // CompleteNow has already killed a tween that has an end; this call matters for an endless
      // one, which it left running.
      if (thenKill) KillNow();
      return;
    }
    if (complete) KillNow();
  }

  void KillNow() {
    if (killed) return;
    // Marked first, so that a Kill from onKill or from a child's callback returns at once.
    // Children end before their sequence reports its own end, and the listeners come after onKill,
    // so one added in onKill is still heard.
    killed = true;
    KillChildren();
    Invoke(onKill);
    FireEnd(complete);
  }

  void FireEnd(bool completed) {
    if (ended) return;
    // Set before the calls, so a listener that adds another through WhenEnded gets it run at once.
    // The list is moved out first, since a listener may touch the tween while the loop runs.
    ended = true;
    auto listeners = std::move(endListeners);
    endListeners.clear();
    for (auto& l : listeners) Invoke(l, completed);
  }

  // Drops what a killed tween no longer needs, above all the callbacks, which may hold handles to the
  // tween itself. Only done when no callback of the tween can be running.
  void Release() {
    onComplete = nullptr;
    onKill = nullptr;
    onUpdate = nullptr;
    endListeners.clear();
    ReleaseValue();
    ReleaseChildren();
  }
  virtual void ReleaseValue() {}
};

// A tween of one value from where it is when the tween starts to an end value.
class Tweener : public TweenCore {
 public:
  float duration = 0;
  double LoopDuration() const override { return duration; }

  bool Move(bool) override {
    // Startup and Apply reach through the written object, so its loss has to be noticed before
    // either is called.
    if (!Alive()) return false;
    // The start is read at the first move and not at creation, so a tween that waited or sits late
    // in a sequence leaves from the value it finds then.
    if (!startedUp) {
      startedUp = true;
      Startup();
    }
    int64_t loop;
    double pos;
    Decompose(total, loop, pos);
    // Stays 1 for a zero duration, which writes the end value directly and avoids dividing by
    // zero.
    float eased = 1;
    if (duration > 0) {
      float u = static_cast<float>(pos / duration);
      // Odd loops of a yoyo run backwards, mirrored before easing so that the way back retraces
      // the same curve. With duration 2 and total 2.5 this is loop 1 at 0.5: u = 0.25 becomes
      // 0.75.
      if (loopType == LoopType::Yoyo && loop % 2 == 1) u = 1 - u;
      eased = EvaluateEase(ease, u, overshoot, period);
    }
    Apply(loopType == LoopType::Incremental ? loop : 0, eased);
    return true;
  }

 protected:
  virtual void Startup() = 0;
  // At the eased fraction of one loop, `increments` whole changes beyond the start.
  virtual void Apply(int64_t increments, float eased) = 0;
};

namespace {
// The fraction isn't clamped: overshooting eases and incremental loops need values beyond the end,
// such as Mix(10, 30, 2.5) = 60 halfway through the third incremental loop. The arithmetic is done
// in double to keep large values precise.
float Mix(float a, float b, double x) {
  return static_cast<float>(a + (static_cast<double>(b) - a) * x);
}
int Mix(int a, int b, double x) {
  // Rounds to the nearest integer instead of cutting off, so that rising and falling values change
  // at matching points.
  return static_cast<int>(std::nearbyint(a + (static_cast<double>(b) - a) * x));
}
Vec2 Mix(Vec2 a, Vec2 b, double x) {
  return {Mix(a.x, b.x, x), Mix(a.y, b.y, x)};
}
Vec3 Mix(Vec3 a, Vec3 b, double x) {
  return {Mix(a.x, b.x, x), Mix(a.y, b.y, x), Mix(a.z, b.z, x)};
}
Color Mix(Color a, Color b, double x) {
  return {Mix(a.r, b.r, x), Mix(a.g, b.g, x), Mix(a.b, b.b, x), Mix(a.a, b.a, x)};
}
}  // namespace

template <class T>
class ValueTween final : public Tweener {
 public:
  std::function<T()> getter;
  std::function<void(T)> setter;
  T start{}, end{};
  // Adjusts the end to the start once it is known (the short way round for rotations).
  std::function<T(T start, T end)> adjustEnd;

  void Increment() override {
    // Before the start has been read there is nothing to shift; such a tween will take its start
    // from the value it finds.
    if (!startedUp) return;
    // Twice the way from start to end is the next end: 0 to 10 becomes 10 to 20.
    T next = Mix(start, end, 2.0);
    start = end;
    end = next;
  }
  void ReleaseValue() override {
    getter = nullptr;
    setter = nullptr;
    adjustEnd = nullptr;
  }

 protected:
  void Startup() override {
    // Without a getter the start equals the end, so the tween holds one value for its whole
    // duration.
    start = getter ? getter() : end;
    if (adjustEnd) end = adjustEnd(start, end);
  }
  void Apply(int64_t increments, float eased) override {
    if (setter) setter(Mix(start, end, static_cast<double>(increments) + eased));
  }
};

// Moves a transform through world points at an even speed along the path.
class PathTween final : public Tweener {
 public:
  Ref<RectTransform> transform;
  std::vector<Vec2> points;
  PathType pathType = PathType::Linear;

  void Increment() override {
    // Shifts the waypoints by the whole way from first to last, so the next round begins where
    // this one ended. The lengths stay valid, as a shift changes no distance.
    if (!startedUp || _wps.size() < 2) return;
    Vec2 shift = _wps.back() - _wps.front();
    for (Vec2& p : _wps) p += shift;
  }

 protected:
  void Startup() override {
    // Builds a table from distance to path parameter, which AtFraction searches. The current
    // position becomes the first waypoint, so a single given point already makes a path. Later
    // segments skip k = 0, the joint already sampled as the end of the one before: three waypoints
    // give 21 samples for Catmull-Rom and 3 for a linear path.
    _wps.clear();
    _wps.push_back(transform->position());
    _wps.insert(_wps.end(), points.begin(), points.end());
    _samples.clear();
    _lengths.clear();
    // Catmull-Rom segments are measured by sampling, so that the speed stays even across them.
    const int perSegment = pathType == PathType::CatmullRom ? 10 : 1;
    double length = 0;
    Vec2 previous = _wps.front();
    for (size_t seg = 0; seg + 1 < _wps.size(); ++seg)
      for (int k = (seg == 0 ? 0 : 1); k <= perSegment; ++k) {
        double param = static_cast<double>(seg) + static_cast<double>(k) / perSegment;
        Vec2 p = At(param);
        length += (p - previous).Length();
        previous = p;
        _samples.push_back(param);
        _lengths.push_back(length);
      }
  }

  void Apply(int64_t increments, float eased) override {
    Vec2 offset = _wps.size() < 2 ? Vec2{} : (_wps.back() - _wps.front()) * static_cast<float>(increments);
    // An overshooting ease is held to the ends of the path, since the table knows no distances
    // outside it.
    transform->SetPosition(AtFraction(std::clamp(eased, 0.f, 1.f)) + offset);
  }

 private:
  Vec2 At(double param) const {
    size_t last = _wps.size() - 1;
    if (last == 0) return _wps.front();
    // The last parameter belongs to the last segment: with three waypoints, 2.0 gives segment 1 at
    // t = 1 instead of a segment past the end.
    size_t seg = std::min(static_cast<size_t>(param), last - 1);
    float t = static_cast<float>(param - static_cast<double>(seg));
    Vec2 p1 = _wps[seg], p2 = _wps[seg + 1];
    if (pathType == PathType::Linear) return Vec2::Lerp(p1, p2, t);
    // A Catmull-Rom segment also needs the waypoints on either side of it. At the ends of the
    // path, where one is absent, the end point itself is used twice.
    Vec2 p0 = seg == 0 ? p1 : _wps[seg - 1];
    Vec2 p3 = seg + 2 > last ? p2 : _wps[seg + 2];
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
  }

  Vec2 AtFraction(float fraction) const {
    // A path without length, or with no points given, has no distances to search, so its last
    // waypoint stands for all of it.
    if (fraction >= 1 || _lengths.empty() || _lengths.back() <= 0) return _wps.back();
    double distance = fraction * _lengths.back();
    // Finds the first sample at or beyond the distance and interpolates from the one before. With
    // lengths 0, 3, 4 and a fraction of 0.875 the distance is 3.5, between samples 1 and 2, so f =
    // 0.5 and the parameter is 1.5.
    auto it = std::lower_bound(_lengths.begin(), _lengths.end(), distance);
    if (it == _lengths.begin()) return _wps.front();
    if (it == _lengths.end()) return _wps.back();
    size_t i = static_cast<size_t>(it - _lengths.begin());
    double span = _lengths[i] - _lengths[i - 1];
    double f = span > 0 ? (distance - _lengths[i - 1]) / span : 0;
    return At(_samples[i - 1] + (_samples[i] - _samples[i - 1]) * f);
  }

  std::vector<Vec2> _wps;        // the start, then the given points
  std::vector<double> _samples;  // path parameters: segment index + fraction of the segment
  std::vector<double> _lengths;  // distance along the path at each sample
};

class SequenceCore final : public TweenCore {
 public:
  struct Item {
    double start = 0;
    std::shared_ptr<TweenCore> tween;  // or else
    std::function<void()> callback;
  };
  std::vector<Item> items;  // by start time; equal starts in the order they were added
  double duration = 0;
  // Where the tween placed last begins, which is where Join puts the next one. Intervals and
  // callbacks leave it unchanged.
  double lastInsert = 0;

  // The ease of a sequence bends its whole timeline, on top of the eases of its children, so it
  // starts out linear, unlike that of a single tween.
  SequenceCore() { ease = Ease::Linear; }
  double LoopDuration() const override { return duration; }

  // The refusal for a nested sequence also keeps its length as the enclosing one measured it, and
  // rules out two sequences containing each other.
  bool CanChange() const {
    if (killed || startedUp || nested) {
      Debug::LogWarning("a sequence can only be changed before it starts, and not inside another one");
      return false;
    }
    return true;
  }

  // Takes the tween over; false (with a warning) when it cannot be nested.
  bool Adopt(TweenCore* tween) {
    if (!tween) return false;
    if (tween == this || tween->killed || tween->nested || tween->startedUp || tween->delayDone) {
      Debug::LogWarning("only a tween that has not started and is in no sequence can be added to one");
      return false;
    }
    // This must come before the caller measures the tween, because FullDuration counts an endless
    // tween as one loop only once it is nested.
    tween->nested = true;
    return true;
  }

  void Place(double at, Item item) {
    // The upper bound puts an item after those with the same start, so a callback appended before
    // a tween at the same time fires before that tween moves.
    auto pos = std::upper_bound(items.begin(), items.end(), at,
                                [](double value, const Item& i) { return value < i.start; });
    item.start = at;
    items.insert(pos, std::move(item));
  }

  bool Move(bool fireCallbacks) override {
    if (!Alive()) return false;
    if (!startedUp) {
      startedUp = true;
      _loop = 0;
      _u = 0;
      _fresh = true;
    }
    // An empty timeline, or one with nothing but items of no length at 0, has no loops to work
    // out; one visit to time 0 fires its callbacks and sets its tweens.
    if (duration <= 0) {
      MoveTo(0, fireCallbacks);
      return true;
    }
    int64_t loop;
    double pos;
    Decompose(total, loop, pos);
    // Plays out each loop passed since the last step, so a long frame skips no callback. With
    // duration 1 and Restart, going from 0.9 to 2.1 plays 0.9 to 1, then 0 to 1, then 0 to 0.1; a
    // callback at 0.95 fires twice.
    while (_loop < loop && !killed) {
      MoveTo(LoopU(_loop, duration), fireCallbacks);
      ++_loop;
      // The way back of a yoyo begins where the way out ended, so there is no jump. The loop isn't
      // marked fresh either, which keeps a callback at the turning point from firing twice.
      if (loopType == LoopType::Yoyo) continue;
      // The children are shifted before the rewind, so that going back to 0 writes their new start
      // values and not the old ones.
      if (loopType == LoopType::Incremental)
        for (auto& item : items)
          if (item.tween) item.tween->Increment();
      // Back to the start without callbacks, last tween first, so that each shows its start value.
      MoveU(_u, 0, false, false);
      _u = 0;
      _fresh = true;
    }
    // Only nested sequences go back in time (an enclosing yoyo or restart).
    while (_loop > loop && !killed) {
      MoveTo(LoopU(_loop, 0), fireCallbacks);
      --_loop;
      if (loopType == LoopType::Yoyo) continue;
      MoveU(_u, duration, false, false);
      _u = duration;
    }
    if (!killed) MoveTo(LoopU(loop, pos), fireCallbacks);
    return true;
  }

  void Increment() override {
    for (auto& item : items)
      if (item.tween) item.tween->Increment();
  }
  void KillChildren() override {
    for (auto& item : items)
      if (item.tween) item.tween->KillNow();
  }
  void ReleaseChildren() override {
    for (auto& item : items) {
      if (item.tween) item.tween->Release();
      item.callback = nullptr;
    }
  }

 private:
  // The point of the timeline at `pos` seconds into `loop`: mirrored on the way back of a yoyo, and
  // mapped through the sequence's ease.
  double LoopU(int64_t loop, double pos) const {
    // In loop 1 of a yoyo with duration 2, position 0.5 maps to 1.5 on the timeline.
    double u = (loopType == LoopType::Yoyo && loop % 2 == 1) ? duration - pos : pos;
    if (ease != Ease::Linear) {
      float eased = EvaluateEase(ease, static_cast<float>(u / duration), overshoot, period);
      // An ease that overshoots would leave the timeline, so the result is held between its two
      // ends.
      u = std::clamp(static_cast<double>(eased) * duration, 0.0, duration);
    }
    return u;
  }

  void MoveTo(double u, bool fireCallbacks) {
    // Reads the old place and the fresh mark before updating them. The mark lasts for one move, so
    // a callback at the very start of a loop fires once.
    MoveU(_u, u, _fresh, fireCallbacks);
    _u = u;
    _fresh = false;
  }

  // Moves the timeline from `a` to `b`. Forwards, callbacks in (a, b] fire (and at a itself when the
  // loop has just begun); backwards, those in [b, a). Tweens are set in time order, so each one that
  // starts reads the values left by those before it.
  void MoveU(double a, double b, bool inclusive, bool fireCallbacks) {
    if (a <= b) {
      for (size_t i = 0; i < items.size() && !killed; ++i) {
        Item& it = items[i];
        if (it.callback) {
          // The half-open range gives each callback to one step: one at 0.5 fires going from 0.4
          // to 0.5 and not again from 0.5 to 0.6.
          if (fireCallbacks && ((it.start > a && it.start <= b) || (inclusive && it.start == a)))
            Invoke(it.callback);
          continue;
        }
        TweenCore& t = *it.tween;
        if (t.killed) continue;
        // The child's own delay is taken off here, because Advance, which counts it for a
        // free-standing tween, isn't used for nested ones. An item at 1 with a delay of 0.5 stands
        // at 0.5 when the timeline is at 2.
        double local = b - it.start - t.delay;
        // Moving a child that hasn't been reached would read its start value too early. One that
        // has started before is still set, clamped to 0, after the timeline was rewound.
        if (local < 0 && !t.startedUp) continue;  // not reached, or still in its delay
        Step(t, std::clamp(local, 0.0, t.FullDuration()), fireCallbacks);
      }
    } else {
      for (size_t i = items.size(); i-- > 0 && !killed;) {
        Item& it = items[i];
        if (it.callback) {
          if (fireCallbacks && it.start >= b && it.start < a) Invoke(it.callback);
          continue;
        }
        TweenCore& t = *it.tween;
        // A child that never started has written nothing, so there is nothing to take back.
        if (t.killed || !t.startedUp) continue;
        Step(t, std::clamp(b - it.start - t.delay, 0.0, t.FullDuration()), fireCallbacks);
      }
    }
  }

  static void Step(TweenCore& t, double local, bool fireCallbacks) {
    // Spares a resting child repeated writes and onUpdate calls. The startedUp test is needed
    // because total begins at 0, and a first visit at local time 0 must still start the tween.
    if (t.startedUp && local == t.total) return;
    // A nested tween whose object is gone drops out; the rest of the sequence plays on.
    if (!t.GotoTotal(local, fireCallbacks)) t.KillNow();
  }

  // Where the timeline stands: the current loop, and in _u the place within it after mirroring and
  // easing, in seconds.
  int64_t _loop = 0;
  double _u = 0;
  bool _fresh = true;
};

template <class T>
std::shared_ptr<ValueTween<T>> NewValueTween(std::function<T()> getter, std::function<void(T)> setter, T end,
                                             float duration) {
  auto t = std::make_shared<ValueTween<T>>();
  t->getter = std::move(getter);
  t->setter = std::move(setter);
  t->end = end;
  t->duration = std::max(0.f, duration);
  return t;
}

Tween Register(std::shared_ptr<TweenCore> core) {
  // The manager keeps its own reference, so a tween plays on when the caller drops the returned
  // handle.
  World::Current().tweens().Add(core);
  return Tween(std::move(core));
}

template <class T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
  return Register(NewValueTween<T>(std::move(getter), std::move(setter), endValue, duration));
}
// The template's body is in this file, so each value type is instantiated here; a new one needs a
// Mix overload as well.
template Tween MakeValueTween<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween MakeValueTween<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween MakeValueTween<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween MakeValueTween<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween MakeValueTween<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

}  // namespace detail

using detail::TweenCore;

// ---------------------------------------------------------------- Tween

namespace {
// Handles of tweens inside a sequence take settings but no control: the sequence drives them.
TweenCore* Controllable(const std::shared_ptr<TweenCore>& core) {
  return core && !core->killed && !core->nested ? core.get() : nullptr;
}
}  // namespace

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (_core) {
    _core->ease = ease;
    _core->overshoot = overshootOrAmplitude;
    _core->period = period;
  }
  return *this;
}

// Ignored once the delay has passed, and for a nested tween, because the sequence has already
// fixed the room for it from its delay and full duration. SetLoops refuses nested tweens for the
// same reason.
Tween& Tween::SetDelay(float seconds) {
  if (_core && !_core->nested && !_core->startedUp && !_core->delayDone)
    _core->delay = std::max(0.f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (_core && !_core->nested) {
    _core->loops = count;
    _core->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (_core) _core->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetTarget(Ref<Object> target) {
  if (_core) _core->target = target;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  // A killed tween takes no more callbacks: they would never run, and one holding a handle to the
  // tween could keep it alive after its release.
  if (_core && !_core->killed) _core->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (_core && !_core->killed) _core->onKill = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (_core && !_core->killed) _core->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::WhenEnded(std::function<void(bool completed)> callback) {
  // An empty handle counts as ended without completing, and a tween that has already ended answers
  // at once, so an awaiting caller isn't left waiting in either case.
  if (!_core) {
    detail::Invoke(callback, false);
  } else if (_core->ended) {
    detail::Invoke(callback, _core->complete);
  } else {
    _core->endListeners.push_back(std::move(callback));
  }
  return *this;
}

void Tween::Kill(bool complete) {
  TweenCore* c = Controllable(_core);
  if (!c) return;
  if (complete) {
    // During a move the request waits for Settle. A plain Kill isn't deferred, since it moves no
    // values, and the running move stops at the killed flag.
    if (c->inGoto) {
      c->pendingCompleteKill = true;
      return;
    }
    c->CompleteNow(false);
  }
  // Does nothing if CompleteNow has killed the tween already. An endless tween is killed here
  // where it stands, and its listeners are told false.
  c->KillNow();
}

void Tween::Pause() {
  if (TweenCore* c = Controllable(_core)) c->paused = true;
}

void Tween::Play() {
  if (TweenCore* c = Controllable(_core)) c->paused = false;
}

void Tween::Complete(bool withCallbacks) {
  TweenCore* c = Controllable(_core);
  if (!c) return;
  if (c->inGoto) {
    c->pendingComplete = true;
    return;
  }
  c->CompleteNow(withCallbacks);
}

bool Tween::IsActive() const {
  return _core && !_core->killed;
}
bool Tween::IsPlaying() const {
  // A tween still waiting out its delay counts as playing.
  return IsActive() && !_core->paused && !_core->complete;
}
bool Tween::IsComplete() const {
  return _core && _core->complete;
}

float Tween::Elapsed(bool includeLoops) const {
  if (!_core) return 0;
  if (includeLoops) return static_cast<float>(_core->total);
  int64_t loop;
  double pos;
  // At a loop boundary this gives the full loop length and not 0: with a duration of 2, a total of
  // 4 yields 2.
  _core->Decompose(_core->total, loop, pos);
  return static_cast<float>(pos);
}

float Tween::Duration(bool includeLoops) const {
  if (!_core) return 0;
  // An endless tween gives infinity with loops included, and the length of one loop without.
  return static_cast<float>(includeLoops ? _core->FullDuration() : _core->LoopDuration());
}

// ---------------------------------------------------------------- Sequence

namespace {
detail::SequenceCore* Editable(const std::shared_ptr<TweenCore>& core) {
  auto* s = dynamic_cast<detail::SequenceCore*>(core.get());  // a handle may wrap any tween
  return s && s->CanChange() ? s : nullptr;
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
  if (auto* s = Editable(_core); s && s->Adopt(tween.core())) {
    double at = s->duration;
    // The delay takes up room on the timeline: appending a 1 s tween with a 0.5 s delay to a 2 s
    // sequence starts its slot at 2 and makes the sequence 3.5 s long.
    double slot = tween.core()->delay + tween.core()->FullDuration();
    s->Place(at, {at, tween.core()->shared_from_this(), nullptr});
    s->duration = at + slot;
    s->lastInsert = at;
  }
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (auto* s = Editable(_core)) return Insert(static_cast<float>(s->lastInsert), std::move(tween));
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  if (auto* s = Editable(_core); s && s->Adopt(tween.core())) {
    double at = std::max(0.f, atSeconds);
    double slot = tween.core()->delay + tween.core()->FullDuration();
    s->Place(at, {at, tween.core()->shared_from_this(), nullptr});
    // Grows the sequence just when the tween reaches past its end: in a 3 s sequence, a 1 s tween
    // at 1 changes nothing and one at 2.5 makes it 3.5 s.
    s->duration = std::max(s->duration, at + slot);
    s->lastInsert = at;
  }
  return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
  if (auto* s = Editable(_core); s && s->Adopt(tween.core())) {
    double slot = tween.core()->delay + tween.core()->FullDuration();
    // Everything already placed, callbacks included, moves later by the new slot. Since all starts
    // shift alike, the order holds and the new item can go straight to the front.
    for (auto& item : s->items) item.start += slot;
    s->items.insert(s->items.begin(), {0, tween.core()->shared_from_this(), nullptr});
    s->duration += slot;
    s->lastInsert = 0;
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = Editable(_core)) s->duration += std::max(0.f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // Place overwrites the 0 with the real start. The length doesn't change, so the callback fires
  // as the timeline reaches its present end.
  if (auto* s = Editable(_core)) s->Place(s->duration, {0, nullptr, std::move(callback)});
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (auto* s = Editable(_core)) {
    double at = std::max(0.f, atSeconds);
    s->Place(at, {0, nullptr, std::move(callback)});
    s->duration = std::max(s->duration, at);
  }
  return *this;
}

// ---------------------------------------------------------------- the DO... functions

namespace {
template <class T, class Get, class Set>
Tween Bound(RectTransform* rt, Get get, Set set, T end, float duration) {
  // A null target gives an empty handle, on which the settings and controls do nothing.
  if (!rt) return {};
  auto t = detail::NewValueTween<T>([rt, get] { return get(*rt); }, [rt, set](T v) { set(*rt, v); }, end,
                                    duration);
  t->target = rt;
  // The lambdas above hold a raw pointer, and it is the check of bound before each move that keeps
  // them from being called after the object is gone. SetTarget replaces target but leaves this one
  // alone.
  t->bound = rt;
  return detail::Register(std::move(t));
}
}  // namespace

Tween DOScale(RectTransform* target, float endValue, float duration) {
  return DOScale(target, Vec3{endValue, endValue, endValue}, duration);
}
Tween DOScale(RectTransform* target, Vec3 endValue, float duration) {
  return Bound<Vec3>(
      target, [](RectTransform& t) { return t.localScale; },
      [](RectTransform& t, Vec3 v) { t.localScale = v; }, endValue, duration);
}
Tween DOMove(RectTransform* target, Vec2 endValue, float duration) {
  return Bound<Vec2>(
      target, [](RectTransform& t) { return t.position(); },
      [](RectTransform& t, Vec2 v) { t.SetPosition(v); }, endValue, duration);
}
// The single-axis moves write one coordinate and leave the other as it is at each step, so another
// tween may move it meanwhile.
Tween DOMoveX(RectTransform* target, float endValue, float duration) {
  return Bound<float>(
      target, [](RectTransform& t) { return t.position().x; },
      [](RectTransform& t, float v) {
        t.SetPosition({v, t.position().y});
      },
      endValue, duration);
}
Tween DOMoveY(RectTransform* target, float endValue, float duration) {
  return Bound<float>(
      target, [](RectTransform& t) { return t.position().y; },
      [](RectTransform& t, float v) {
        t.SetPosition({t.position().x, v});
      },
      endValue, duration);
}
Tween DOLocalMove(RectTransform* target, Vec2 endValue, float duration) {
  return Bound<Vec2>(
      target, [](RectTransform& t) { return t.localPosition(); },
      [](RectTransform& t, Vec2 v) { t.SetLocalPosition(v); }, endValue, duration);
}
// The start is read when the tween starts, so a jump inside a sequence leaves from where the target
// stands then. Each jump is a parabola of height `jumpPower` above the straight way.
Tween DOLocalJump(RectTransform* target, Vec2 endValue, float jumpPower, int numJumps, float duration) {
  // Shared by the two lambdas: the getter notes the start position when the tween starts, and the
  // setter reads it at each step. The tweened value itself is just the fraction of the way, from 0
  // to 1.
  auto from = std::make_shared<Vec2>();
  const float jumps = static_cast<float>(std::max(1, numJumps));
  return Bound<float>(
      target,
      [from](RectTransform& t) {
        *from = t.localPosition();
        return 0.f;
      },
      [from, endValue, jumpPower, jumps](RectTransform& t, float k) {
        // The phase runs from 0 to 1 within each jump, and 4 * phase * (1 - phase) peaks at 1 in
        // the middle. With two jumps, k = 0.25 gives phase 0.5 and the full height, and k = 0.5
        // gives phase 0, on the straight way.
        const float phase = k >= 1.f ? 0.f : k * jumps - std::floor(k * jumps);
        const float lift = jumpPower * 4.f * phase * (1.f - phase);
        const Vec2 along = Vec2::Lerp(*from, endValue, k);
        t.SetLocalPosition({along.x, along.y + lift});
      },
      1.f, duration);
}
Tween DOLocalMoveX(RectTransform* target, float endValue, float duration) {
  return Bound<float>(
      target, [](RectTransform& t) { return t.localPosition().x; },
      [](RectTransform& t, float v) {
        t.SetLocalPosition({v, t.localPosition().y});
      },
      endValue, duration);
}
Tween DOLocalMoveY(RectTransform* target, float endValue, float duration) {
  return Bound<float>(
      target, [](RectTransform& t) { return t.localPosition().y; },
      [](RectTransform& t, float v) {
        t.SetLocalPosition({t.localPosition().x, v});
      },
      endValue, duration);
}
Tween DOAnchorPos(RectTransform* target, Vec2 endValue, float duration) {
  return Bound<Vec2>(
      target, [](RectTransform& t) { return t.anchoredPosition; },
      [](RectTransform& t, Vec2 v) { t.anchoredPosition = v; }, endValue, duration);
}
Tween DOAnchorPosX(RectTransform* target, float endValue, float duration) {
  return Bound<float>(
      target, [](RectTransform& t) { return t.anchoredPosition.x; },
      [](RectTransform& t, float v) { t.anchoredPosition.x = v; }, endValue, duration);
}
Tween DOAnchorPosY(RectTransform* target, float endValue, float duration) {
  return Bound<float>(
      target, [](RectTransform& t) { return t.anchoredPosition.y; },
      [](RectTransform& t, float v) { t.anchoredPosition.y = v; }, endValue, duration);
}
Tween DOSizeDelta(RectTransform* target, Vec2 endValue, float duration) {
  return Bound<Vec2>(
      target, [](RectTransform& t) { return t.sizeDelta; }, [](RectTransform& t, Vec2 v) { t.sizeDelta = v; },
      endValue, duration);
}

Tween DORotate(RectTransform* target, float endDegrees, float duration, RotateMode mode) {
  Tween tween = Bound<float>(
      target, [](RectTransform& t) { return t.localRotation; },
      [](RectTransform& t, float v) { t.localRotation = v; }, endDegrees, duration);
  if (tween && mode == RotateMode::Fast)
    static_cast<detail::ValueTween<float>*>(tween.core())->adjustEnd = [](float start, float end) {
      // From 350 to 10 the difference of -340 becomes 20, so the tween runs on to 370 instead of
      // turning almost all the way back.
      float d = std::remainder(end - start, 360.f);  // in [-180, 180]
      return start + d;
    };
  return tween;
}

Tween DOPath(RectTransform* target, std::vector<Vec2> worldPoints, float duration, PathType pathType) {
  if (!target) return {};
  auto t = std::make_shared<detail::PathTween>();
  t->transform = target;
  t->points = std::move(worldPoints);
  t->pathType = pathType;
  t->duration = std::max(0.f, duration);
  t->target = target;
  t->bound = target;
  return detail::Register(std::move(t));
}

namespace {
template <class T>
Tween BoundTo(Ref<Object> target, std::function<T()> getter, std::function<void(T)> setter, T end,
              float duration) {
  auto t = detail::NewValueTween<T>(std::move(getter), std::move(setter), end, duration);
  t->target = target;
  t->bound = target;
  return detail::Register(std::move(t));
}
}  // namespace

Tween DOFade(Ref<Object> target, std::function<float()> getter, std::function<void(float)> setter,
             float endValue, float duration) {
  return BoundTo<float>(target, std::move(getter), std::move(setter), endValue, duration);
}

Tween DOFade(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
             float endValue, float duration) {
  // Checked here because the wrappers below are never empty themselves, so the tween couldn't tell
  // that the functions inside them are.
  if (!getter || !setter) return {};
  auto get = [getter] { return getter().a; };
  auto set = [getter, setter](float a) {
    // The colour is read afresh at each step and just its alpha replaced, so another tween may
    // change the other channels meanwhile.
    Color c = getter();
    c.a = a;
    setter(c);
  };
  return BoundTo<float>(target, get, set, endValue, duration);
}

Tween DOColor(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
              Color endValue, float duration) {
  return BoundTo<Color>(target, std::move(getter), std::move(setter), endValue, duration);
}

// ---------------------------------------------------------------- awaiting

Task<> AwaitCompletion(Tween tween) {
  CompletionSource<> ended;
  // Resumes the awaiting flow on completion and on a kill alike, as the flag is ignored. With an
  // empty handle or an ended tween the result is set before the await begins.
  tween.WhenEnded([ended](bool) mutable { ended.SetResult(); });
  co_await ended.Task();
}

// ---------------------------------------------------------------- DOTween

engine::Sequence DOTween::Sequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  // The sequence is registered while still empty and is first stepped in a later frame. Items
  // should be added before then: an empty one has length 0 and ends at its first step.
  World::Current().tweens().Add(core);
  return engine::Sequence(std::move(core));
}

bool DOTween::IsTweening(Ref<Object> target) {
  return World::Current().tweens().IsTweening(target);
}
int DOTween::Kill(Ref<Object> target, bool complete) {
  return World::Current().tweens().Kill(target, complete);
}
int DOTween::KillAll(bool complete) {
  return World::Current().tweens().KillAll(complete);
}

// ---------------------------------------------------------------- TweenManager

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() {
  Shutdown();
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
  tween->createdFrame = detail::CurrentFrame();
  _tweens.push_back(std::move(tween));
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  const int64_t frame = detail::CurrentFrame();
  // Tweens made by callbacks during this pass are appended; they wait for the next frame anyway.
  const size_t count = _tweens.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenCore> t = _tweens[i];  // a callback may grow the list under us
    // Skips tweens that were killed or adopted earlier in this same pass; they leave the list in
    // the sweep below, so the indices stay valid throughout the loop.
    if (t->killed || t->nested || t->createdFrame >= frame) continue;
    // Tested before the pause, so a paused tween whose object is gone is still cleaned up.
    if (!t->Alive()) {
      t->KillNow();
      continue;
    }
    if (t->paused) continue;
    t->Advance(std::max(0.f, t->unscaled ? unscaledDt : scaledDt));
  }
  std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) {
    // By now the pass is over and no callback started by it is running. Adopted tweens are dropped
    // without a release, since their sequence still needs them.
    if (t->killed) t->Release();
    return t->killed || t->nested;
  });
}

void TweenManager::Shutdown() {
  // The list is emptied first, so that anything destroyed along with the callbacks finds no tweens
  // here. No onKill or end listener runs; releasing the callbacks breaks the cycles of those that
  // hold a handle to their own tween.
  auto tweens = std::move(_tweens);
  _tweens.clear();
  for (auto& t : tweens) {
    t->killed = true;
    t->Release();
  }
}

bool TweenManager::IsTweening(Ref<Object> target) const {
  if (target.Id().generation == 0) return false;
  for (auto& t : _tweens)
    if (!t->killed && !t->nested && t->target.Id() == target.Id()) return true;
  return false;
}

int TweenManager::Kill(Ref<Object> target, bool complete) {
  if (target.Id().generation == 0) return 0;
  // Matches are gathered before the first kill, because the callbacks run by a kill may add tweens
  // and so move the list. They may also kill other matches, so each is tested again before it is
  // killed and counted.
  std::vector<Tween> matches;
  for (auto& t : _tweens)
    if (!t->killed && !t->nested && t->target.Id() == target.Id()) matches.emplace_back(t);
  int killed = 0;
  for (Tween& t : matches)
    if (t.IsActive()) {
      t.Kill(complete);
      ++killed;
    }
  return killed;
}

int TweenManager::KillAll(bool complete) {
  std::vector<Tween> all;
  for (auto& t : _tweens)
    if (!t->killed && !t->nested) all.emplace_back(t);
  int killed = 0;
  for (Tween& t : all)
    if (t.IsActive()) {
      t.Kill(complete);
      ++killed;
    }
  return killed;
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(
      std::count_if(_tweens.begin(), _tweens.end(), [](auto& t) { return !t->killed && !t->nested; }));
}

}  // namespace engine
