#pragma once
#include "platform/engine/game_object.h"

namespace foundation {

// Remembers which popup is on screen. Registers itself with the popup manager when created (the
// newest previewer wins). The active popup is held by handle, so once destroyed it reads as absent.
class PopupPreviewer : public engine::Component {
 public:
  // Records the popup as active and, when there is one, activates it.
  void ShowPopup(engine::GameObject* popup);
  void HidePopup(engine::GameObject* popup);
  void UnhidePopup(engine::GameObject* popup);
  // Destroys the active popup; the record stays and reads as absent once the destruction is done
  // at the end of the frame.
  void RemoveActivePopup();
  bool HasActivePopup() const { return static_cast<bool>(_activePopup); }
  engine::GameObject* GetActivePopup() const { return _activePopup.Get(); }
  engine::GameObject* GetAtivePopup() const { return _activePopup.Get(); }

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::GameObject> _activePopup;
};

}  // namespace foundation
