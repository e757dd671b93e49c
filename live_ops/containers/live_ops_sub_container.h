#pragma once
#include <memory>
#include <string>
#include <typeindex>

#include "foundation/utils/ordered_dictionary.h"
#include "live_ops/events/event_activation_model.h"
#include "platform/engine/object.h"

namespace live_ops {

class EventActivator;
class EventButtonActivationView;
class EventButtonActivator;
class EventPopupPlayer;
class EventProgressManager;

// The live-ops services and the active events. MainContainer makes one (and a new one at a restart);
// callers run Init before each use.
class LiveOpsSubContainer {
 public:
  LiveOpsSubContainer();
  ~LiveOpsSubContainer();
  LiveOpsSubContainer(const LiveOpsSubContainer&) = delete;
  LiveOpsSubContainer& operator=(const LiveOpsSubContainer&) = delete;

  // Makes the services and the empty collections once; later calls do nothing.
  void Init();
  // False once this container is gone (a restart replaces it): the services' timers, checks and
  // popup sequences may outlast it and stop then.
  const std::shared_ptr<bool>& AliveToken() const { return _alive; }

  // The home screen's two event bars, registered by the main menu; absent elsewhere.
  engine::Ref<live_ops::EventButtonActivationView> EventButtonActivationView;
  std::shared_ptr<live_ops::EventProgressManager> EventProgressManager;
  std::shared_ptr<live_ops::EventPopupPlayer> EventPopupPlayer;
  std::shared_ptr<live_ops::EventActivator> EventActivator;
  std::shared_ptr<live_ops::EventButtonActivator> EventButtonActivator;
  // An event's configuration class → its state; an event is active exactly while it has an entry.
  // Kept in the order the events became active.
  foundation::OrderedDictionary<std::type_index, std::shared_ptr<EventActivationModel>> EventModelCollection;
  // A progress tracker's class name → whether it has progress to show.
  foundation::OrderedDictionary<std::string, bool> TrackerProgressCollection;

 private:
  bool _initialized = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace live_ops
