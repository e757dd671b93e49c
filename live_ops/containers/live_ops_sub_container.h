#pragma once
#include <map>
#include <memory>
#include <typeindex>

#include "live_ops/events/event_activation_model.h"

namespace live_ops {

class EventPopupPlayer;

// The live-ops events' own services. Made last in MainContainer's creation order (and again at a
// restart). For now it holds the loaded events and the popup player that the core game asks; the
// event activation and progress services come with the events.
class LiveOpsSubContainer {
 public:
  LiveOpsSubContainer();
  ~LiveOpsSubContainer();
  LiveOpsSubContainer(const LiveOpsSubContainer&) = delete;
  LiveOpsSubContainer& operator=(const LiveOpsSubContainer&) = delete;

  // Makes the services once; later calls do nothing.
  void Init();

  // An event's configuration type → the loaded event; no entry while the event is not loaded.
  std::map<std::type_index, EventActivationModel> EventModelCollection;
  std::shared_ptr<live_ops::EventPopupPlayer> EventPopupPlayer;

 private:
  bool _isSetup = false;
};

}  // namespace live_ops
