/*
 * Turns activated events into buttons on the home screen's bars and keeps a reference to each by
 * configuration class. CheckForActivateButtons notes the active models, waits for the view to
 * register, then builds buttons for the models that are still current. Lookup, replacement and
 * removal all go through the same keyed collection.
 */
#include "live_ops/events/event_button_activator.h"

#include <stdexcept>
#include <vector>

#include "foundation/utils/async_utils.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/events/event_button_activation_view.h"

namespace live_ops {

EventButtonActivator::EventButtonActivator(LiveOpsSubContainer& owner)
    : _owner(owner), _alive(owner.AliveToken()) {}

engine::Task<> EventButtonActivator::CheckForActivateButtons() {
  // The coroutine may resume after this object is destroyed, so it tests its own copy of the flag
  // and not the member.
  std::shared_ptr<bool> alive = _alive;
  const std::vector<std::type_index> keys = _owner.EventModelCollection.Keys();
  std::vector<std::shared_ptr<EventActivationModel>> models;
  for (const std::type_index& key : keys) models.push_back(_owner.EventModelCollection.Item(key));
  co_await WaitForView();
  if (!*alive) co_return;
  for (size_t i = 0; i < keys.size(); ++i) {
    // An event ended while the bars were awaited must not leave a button behind.
    auto& current = _owner.EventModelCollection;
    // Comparing the model as well as the key also skips an event that ended and came back with a
    // new model during the wait.
    if (!current.ContainsKey(keys[i]) || current.Item(keys[i]) != models[i]) continue;
    if (models[i]->hasActivated) AddButtonsToBars(keys[i], *models[i]);
  }
}

void EventButtonActivator::AddButtonsToBars(std::type_index key, const EventActivationModel& model) {
  engine::GameObject* button = engine::Instantiate(model.config->buttonKey);
  // Cached before a bar is chosen, so RemoveButton can still find the button if the switch throws.
  CacheButton(key, model, *button);
  EventButtonActivationView* view = _owner.EventButtonActivationView.Get();
  switch (model.config->buttonPos) {
    case ButtonPos::RightTab:
      view->AddToRightBar(button->transform());
      break;
    case ButtonPos::LeftTab:
      view->AddToLeftBar(button->transform());
      break;
    default:
      throw std::out_of_range("buttonPos");
  }
}

void EventButtonActivator::CacheButton(std::type_index key, const EventActivationModel&,
                                       engine::GameObject& button) {
  // The entry can outlive its object, so the reference is tested too before destroying.
  if (_addButtonsCollection.ContainsKey(key))
    if (engine::GameObject* old = _addButtonsCollection.Item(key).Get()) engine::Destroy(old);
  _addButtonsCollection.SetItem(key, engine::Ref<engine::GameObject>(&button));
}

engine::GameObject* EventButtonActivator::GetActiveButton(std::type_index buttonType) const {
  if (!_addButtonsCollection.ContainsKey(buttonType)) return nullptr;
  return _addButtonsCollection.Item(buttonType).Get();
}

void EventButtonActivator::RemoveButton(std::type_index buttonType) {
  if (!_addButtonsCollection.ContainsKey(buttonType)) return;
  if (engine::GameObject* button = _addButtonsCollection.Item(buttonType).Get()) engine::Destroy(button);
  _addButtonsCollection.Remove(buttonType);
}

engine::Task<> EventButtonActivator::WaitForView() {
  std::shared_ptr<bool> alive = _alive;
  // Named before the await: g++ 12 destroys the closure temporaries of a co_await expression twice.
  engine::Task<> registered = foundation::AsyncUtils::WaitUntil(
      [alive, this] { return !*alive || _owner.EventButtonActivationView.Get() != nullptr; });
  // The predicate tests the flag before _owner, so a destroyed container is not touched and the
  // wait simply ends.
  co_await std::move(registered);
}

}  // namespace live_ops
