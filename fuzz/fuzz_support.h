#pragma once
// What the fuzz targets share: a world to run in (its assets the shipped ones, its store in memory),
// and the rule that refusing an input with an exception is the program working, not a finding.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

#include "foundation/prefs/pref_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The world of every run, made once; each input starts from an empty store.
inline engine::World& FreshWorld() {
  static engine::World* world = [] {
    engine::Debug::SetEchoToStderr(false);
    auto* w = new engine::World();
    w->MakeCurrent();
    return w;
  }();
  world->SetPrefs(std::make_unique<engine::MemoryPrefs>());
  foundation::PrefManager::ResetForTests();
  return *world;
}

// Runs `f`; an exception is a refusal, which is what hostile input should get.
template <class F>
void Refusable(F&& f) {
  try {
    f();
  } catch (const std::exception&) {
  }
}

}  // namespace fuzz
