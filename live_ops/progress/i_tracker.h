#pragma once

namespace live_ops {

// Listens to the core game while a level scene exists and raises its flag in the live-ops
// container's TrackerProgressCollection.
class ITracker {
 public:
  virtual ~ITracker() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
};

}  // namespace live_ops
