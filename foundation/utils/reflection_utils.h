#pragma once
#include <memory>
#include <vector>

#include "platform/engine/class_registry.h"

namespace foundation {

class ReflectionUtils {
 public:
  // One new instance of every registered implementation of T, in registration order, on every call.
  template <class T>
  static std::vector<std::unique_ptr<T>> FindImplementations() {
    std::vector<std::unique_ptr<T>> out;
    for (const auto& name : engine::ClassRegistry::NamesOf<T>())
      if (auto instance = engine::ClassRegistry::Create<T>(name)) out.push_back(std::move(instance));
    return out;
  }
};

}  // namespace foundation
