/*
 * Keeps the on/off state private, so that outside code changes it through Set and only the group
 * writes it directly.
 */
#pragma once
#include "platform/engine/event_handlers.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/unity_event.h"

namespace engine {

class ToggleGroup;

// An on/off control. `graphic` (the check mark) is shown only while the toggle is on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UnityEvent<bool> onValueChanged;
  Ref<Graphic> graphic;

  bool isOn() const { return _isOn; }
  void SetIsOn(bool value) { Set(value, true); }
  // Also silences the events of the other toggles that this one turns off.
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* group() const;
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The group clears _isOn itself when another toggle comes on; going through Set would run the
  // keep-one-on rule instead.
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void UpdateGraphic();

  bool _isOn = false;
  Ref<ToggleGroup> _group;
};

}  // namespace engine
