#pragma once
#include <vector>

#include "platform/engine/game_object.h"

namespace engine {

class Toggle;

// At most one toggle of the group is on; with `allowSwitchOff` off, exactly one once any is.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // Turns the others off when `toggle` has just come on.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // With switch-off disallowed: turns the first toggle on if none is, and all but one off if several are.
  void EnsureValidState();

 protected:
  void Start() override { EnsureValidState(); }

 private:
  std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
