#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>

namespace foundation {

// A per-second callback named by the object it calls and the member it runs, so that a removal made
// with a newly built action for the same member of the same object finds the one added earlier.
class TimerAction {
 public:
  template <class T>
  TimerAction(T* target, void (T::*operation)())
      : _target(target),
        _type(typeid(T)),
        _operation(std::make_shared<Member<T>>(operation)),
        _same([](const void* a, const void* b) {
          return *static_cast<const Member<T>*>(a) == *static_cast<const Member<T>*>(b);
        }),
        _call([target, operation] { (target->*operation)(); }) {}

  void operator()() const { _call(); }
  bool operator==(const TimerAction& other) const {
    return _target == other._target && _type == other._type && _same(_operation.get(), other._operation.get());
  }

 private:
  template <class T>
  using Member = void (T::*)();

  const void* _target;
  std::type_index _type;
  std::shared_ptr<const void> _operation;
  bool (*_same)(const void*, const void*);
  std::function<void()> _call;
};

}  // namespace foundation
