#pragma once
#include <memory>
#include <typeindex>

#include "foundation/utils/ordered_dictionary.h"
#include "live_ops/events/event_activation_model.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace live_ops {

class LiveOpsSubContainer;

// The activated events' buttons on the home screen's bars: at most one per event, keyed by the
// event's configuration class.
class EventButtonActivator {
 public:
  explicit EventButtonActivator(LiveOpsSubContainer& owner);
  ~EventButtonActivator() = default;
  EventButtonActivator(const EventButtonActivator&) = delete;
  EventButtonActivator& operator=(const EventButtonActivator&) = delete;

  // Once the home screen's bars exist, builds a fresh button for every activated event, in
  // activation order. Events that end while it waits get none.
  engine::Task<> CheckForActivateButtons();
  // Throws std::out_of_range for a bar that does not exist; the button is made and kept first.
  void AddButtonsToBars(std::type_index key, const EventActivationModel& model);
  // Destroys a button kept before for the same event.
  void CacheButton(std::type_index key, const EventActivationModel& model, engine::GameObject& button);
  engine::GameObject* GetActiveButton(std::type_index buttonType) const;
  void RemoveButton(std::type_index buttonType);
  engine::Task<> WaitForView();

 private:
  LiveOpsSubContainer& _owner;
  foundation::OrderedDictionary<std::type_index, engine::Ref<engine::GameObject>> _addButtonsCollection;
  // The owner's: the work this starts stops once the container is gone.
  std::shared_ptr<bool> _alive;
};

}  // namespace live_ops
