#pragma once

namespace online {

// Carried by every configuration class that remote sources may replace. Such a class is registered
// under its class name (RemoteConfigClassRegistry), which is also its cache key.
class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;
};

}  // namespace online
