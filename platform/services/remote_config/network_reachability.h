#pragma once

namespace platform {

// Whether the device says it has a network at all. Only a hint: a reachable network may still fail,
// so callers keep their own time limits.
class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  virtual bool IsReachable() const = 0;

  // The one installed last, else the desktop one, which always answers reachable (a desktop has no
  // cheap, trustworthy signal; the callers' limits cover a missing network).
  static NetworkReachability& Shared();
  // Not owned; null restores the desktop one.
  static void SetShared(NetworkReachability* reachability);
};

}  // namespace platform
