#pragma once
#include <memory>
#include <string>

#include "foundation/utils/ordered_dictionary.h"
#include "live_ops/progress/i_tracker.h"
#include "platform/engine/task.h"

namespace live_ops {

class LiveOpsSubContainer;

// Makes the progress trackers (one per tracker class for the life of the sub-container), starts and
// stops them with each core-game scene, and back in the main menu shows the progress popup of each
// active event whose tracker has progress.
class EventProgressManager {
 public:
  explicit EventProgressManager(LiveOpsSubContainer& owner);
  EventProgressManager(const EventProgressManager&) = delete;
  EventProgressManager& operator=(const EventProgressManager&) = delete;

  void StartTracking();
  void CreateTrackers();
  void StopTracking();
  // For each active event in map order that tracks progress and whose tracker's flag is raised: waits
  // until the popup queue may show a popup, queues the event's progress popup and lowers the flag, so
  // later events naming the same tracker show nothing in this pass.
  engine::Task<> CheckForProgressPopups();
  // Null for a class that has no tracker.
  ITracker* GetTracker(const std::string& trackerType) const;
  void ClearTrackers();

  // The game's tracker classes by their namespaced names; a name not listed names no tracker.
  static std::unique_ptr<ITracker> MakeTracker(const std::string& trackerType);

 private:
  LiveOpsSubContainer& _owner;
  std::shared_ptr<bool> _alive;
  foundation::OrderedDictionary<std::string, std::shared_ptr<ITracker>> _trackers;
};

}  // namespace live_ops
