/*
 * Keeps a list of member toggles and switches off the ones that must give way. Toggles join and
 * leave from their own enable, disable and SetGroup, and report here when they come on; the group
 * then writes the others' state directly, redraws them and raises their events.
 */
#include "platform/engine/ui/toggle_group.h"

#include <algorithm>

#include "platform/engine/ui/toggle.h"

namespace engine {

// Joining again changes nothing, so a toggle is listed once.
void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (std::find(_toggles.begin(), _toggles.end(), Ref<Toggle>(toggle)) == _toggles.end())
    _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase(_toggles, Ref<Toggle>(toggle));
}

bool ToggleGroup::AnyTogglesOn() const {
  return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& ref : _toggles)
    if (Toggle* t = ref.Get(); t && t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Walks a copy because a listener may add or remove toggles meanwhile.
  for (auto& ref : std::vector<Ref<Toggle>>(_toggles)) {
    Toggle* t = ref.Get();
    if (!t || t == toggle || !t->_isOn) continue;
    t->_isOn = false;
    t->UpdateGraphic();
    if (sendCallback) t->onValueChanged.Invoke(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  for (auto& ref : std::vector<Ref<Toggle>>(_toggles)) {
    Toggle* t = ref.Get();
    if (!t || !t->_isOn) continue;
    // Written directly because SetIsOn(false) would refuse to turn off the last one on while
    // allowSwitchOff is false.
    t->_isOn = false;
    t->UpdateGraphic();
    if (sendCallback) t->onValueChanged.Invoke(false);
  }
}

void ToggleGroup::EnsureValidState() {
  std::erase_if(_toggles, [](const Ref<Toggle>& r) { return !r; });
  if (allowSwitchOff || _toggles.empty()) return;
  auto on = ActiveToggles();
  if (on.empty()) {
    _toggles.front()->SetIsOn(true);
  } else if (on.size() > 1) {
    // Registration order decides: the first one listed as on stays on.
    NotifyToggleOn(on.front());
  }
}

}  // namespace engine
