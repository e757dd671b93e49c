/*
 * Switches a toggle on a click or from code and keeps its check mark and group in step. Clicks and
 * the setters end in Set, while the group can switch the toggle off without passing through it.
 */
#include "platform/engine/ui/toggle.h"

#include "platform/engine/ui/toggle_group.h"

namespace engine {

ToggleGroup* Toggle::group() const {
  return _group.Get();
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
  if (ToggleGroup* old = _group.Get()) old->UnregisterToggle(this);
  _group = newGroup;
  // A disabled toggle only remembers the group; OnEnable joins it later.
  if (newGroup && isActiveAndEnabled()) {
    newGroup->RegisterToggle(this);
    if (_isOn) newGroup->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = _group.Get()) {
    g->RegisterToggle(this);
    if (_isOn) g->NotifyToggleOn(this);
  }
  UpdateGraphic();
}

void Toggle::Start() {
  UpdateGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = _group.Get()) g->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
  // May be the second call; unregistering an absent toggle changes nothing.
  OnDisable();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!_isOn);
}

void Toggle::Set(bool value, bool notify) {
  if (_isOn == value) {
    UpdateGraphic();  // the check mark may have been wired after the last change
    return;
  }
  ToggleGroup* g = _group.Get();
  // The last toggle on in a group that must keep one on stays on.
  if (!value && g && isActiveAndEnabled() && !g->allowSwitchOff && g->ActiveToggles().size() <= 1) return;
  _isOn = value;
  // The others go off and raise their events first, so this toggle's listeners run after the group
  // has settled.
  if (g && value && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
}

}  // namespace engine
