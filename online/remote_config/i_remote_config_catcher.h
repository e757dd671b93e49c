#pragma once
#include <optional>
#include <string>

#include "platform/engine/task.h"

namespace online {

// One remote source of configuration texts. None or "" means the source has nothing for the key.
class IRemoteConfigCatcher {
 public:
  virtual ~IRemoteConfigCatcher() = default;
  virtual engine::Task<std::optional<std::string>> Catch(std::string key) = 0;
};

}  // namespace online
