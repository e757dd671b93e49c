#pragma once
#include <functional>
#include <utility>

#include "platform/engine/object.h"

namespace core_game {

// A callback for an end-of-level observer that calls `member` on `owner` while the owner exists and
// does nothing once it has been destroyed. The registry keeps observers for the whole run, longer than
// the popups and scene objects that attach them.
template <class T>
std::function<void()> ObserverCallback(T* owner, void (T::*member)()) {
  return [ref = engine::Ref<T>(owner), member] {
    if (T* alive = ref.Get()) (alive->*member)();
  };
}

}  // namespace core_game
