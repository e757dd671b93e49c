#pragma once
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"

namespace foundation {

class BasePopupController;
class PopupPreviewer;

// The game's dialogs, shown one at a time in the order they were asked for. A request instantiates
// the popup's template at once (its creation-time code runs during the request), hides it and queues
// it; the caller sets it up while it waits. The pump (CheckPopupShowState, once per frame) hands the
// front popup to the previewer when nothing is on screen and no show condition holds the queue.
// Popups are held by handle: one destroyed while it waits is skipped in its turn.
class PopupManager {
 public:
  PopupManager() = default;
  PopupManager(const PopupManager&) = delete;
  PopupManager& operator=(const PopupManager&) = delete;

  // Throws engine::AssetNotFound for a key without a template; nothing is queued then.
  BasePopupController* ShowPopup(const std::string& popupKey);
  // The popup's component of type T, or null when it has none (the popup is queued all the same).
  template <class T>
  T* ShowPopup(const std::string& popupKey) {
    return Request(popupKey)->GetComponent<T>();
  }
  // On screen at once, beside whatever is shown, and first in the queue: when the active popup goes,
  // the pump makes it the active one (it is already visible, so nothing changes on screen).
  template <class T>
  T* ShowPopupByForce(const std::string& popupKey) {
    return Force(popupKey)->GetComponent<T>();
  }

  void CheckPopupShowState();

  // Destroys the object only when it is the active popup; otherwise does nothing.
  void RemovePopup(engine::GameObject* popupObject);
  void RemoveLastPopup();
  // Forgets the queue (its popups stay, hidden, in their scene) and destroys the active popup.
  void RemoveAllPopups();
  void ResetPopupManager();
  // Hides the popup and lets the queue show the next one while it waits hidden.
  void HideActivePopup(engine::GameObject* popupObject);
  void UnhideLastPopup(engine::GameObject* popupObject);

  // While any condition returns true the queue is held. A name already present keeps its first condition.
  void AddShowCondition(const std::string& name, std::function<bool()> condition);
  void RemoveShowCondition(const std::string& name);

  bool HasActivePopup() const;
  engine::GameObject* GetAtivePopup() const;
  int GetPopUpManagerQueueCount() const { return static_cast<int>(_showingPopups.size()); }
  bool CanShowPopup() const { return _canShowPopup; }
  void SetPopupPreviewer(PopupPreviewer* previewer);

 private:
  engine::GameObject* Request(const std::string& popupKey);
  engine::GameObject* Force(const std::string& popupKey);
  PopupPreviewer* Previewer() const;

  engine::Ref<PopupPreviewer> _popupPreviewer;
  std::deque<engine::Ref<engine::GameObject>> _showingPopups;
  bool _canShowPopup = true;
  // In the order the conditions were added, which is the order they are asked in.
  std::vector<std::pair<std::string, std::function<bool()>>> _conditions;
};

}  // namespace foundation
