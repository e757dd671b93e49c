/*
 * Keeps a queue of popups that already exist and hands them one by one to the previewer, which
 * records the active one. Request adds hidden popups at the back and Force adds popups at the
 * front without hiding them. CheckPopupShowState takes from the front, and the queue waits while
 * no previewer is registered. Removing a popup does not show the next one: that happens in a later
 * check, once the destroyed popup reads as absent.
 */
#include "foundation/popups/popup_manager.h"

#include <algorithm>

#include "foundation/popups/base_popup_controller.h"
#include "foundation/popups/popup_previewer.h"

namespace foundation {

PopupPreviewer* PopupManager::Previewer() const {
  return _popupPreviewer.Get();
}

engine::GameObject* PopupManager::Request(const std::string& popupKey) {
  // This flag is only reported through CanShowPopup; CheckPopupShowState asks the previewer
  // itself.
  if (PopupPreviewer* previewer = Previewer()) _canShowPopup = !previewer->HasActivePopup();
  engine::GameObject* popup = engine::Instantiate(popupKey);
  popup->SetActive(false);
  _showingPopups.emplace_back(popup);
  return popup;
}

engine::GameObject* PopupManager::Force(const std::string& popupKey) {
  engine::GameObject* popup = engine::Instantiate(popupKey);
  _showingPopups.emplace_front(popup);
  return popup;
}

BasePopupController* PopupManager::ShowPopup(const std::string& popupKey) {
  return Request(popupKey)->GetComponent<BasePopupController>();
}

void PopupManager::CheckPopupShowState() {
  PopupPreviewer* previewer = Previewer();
  if (!previewer || _showingPopups.empty() || previewer->HasActivePopup()) return;
  // Copied, so that a condition that adds or removes conditions does not disturb the walk.
  auto conditions = _conditions;
  // The first condition that returns true ends the check, so those after it are not asked. An
  // empty function does not hold the queue.
  for (auto& [name, condition] : conditions)
    if (condition && condition()) return;
  // The handle gives null if the popup was destroyed while it waited. The previewer then has no
  // active popup, and the next check moves on to the following entry.
  engine::Ref<engine::GameObject> next = _showingPopups.front();
  _showingPopups.pop_front();
  previewer->ShowPopup(next.Get());
  _canShowPopup = false;
}

void PopupManager::RemovePopup(engine::GameObject* popupObject) {
  PopupPreviewer* previewer = Previewer();
  // A popup still queued, or hidden through HideActivePopup, is not the active one and is left
  // alone here. That is why BasePopupController::CloseSelf also destroys its popup itself.
  if (!previewer || !popupObject || previewer->GetActivePopup() != popupObject) return;
  engine::Destroy(popupObject);
  _canShowPopup = _showingPopups.empty();
}

void PopupManager::RemoveLastPopup() {
  if (PopupPreviewer* previewer = Previewer()) previewer->RemoveActivePopup();
  _canShowPopup = _showingPopups.empty();
}

void PopupManager::RemoveAllPopups() {
  // Emptied first, so that RemoveLastPopup finds no waiting popups and sets _canShowPopup to true.
  _showingPopups.clear();
  RemoveLastPopup();
}

void PopupManager::ResetPopupManager() {
  RemoveAllPopups();
  _conditions.clear();
}

void PopupManager::HideActivePopup(engine::GameObject* popupObject) {
  if (!popupObject) return;
  popupObject->SetActive(false);
  if (PopupPreviewer* previewer = Previewer()) previewer->HidePopup(popupObject);
}

void PopupManager::UnhideLastPopup(engine::GameObject* popupObject) {
  // The previewer also makes the popup the active one again, which holds the queue; without a
  // previewer it is only made visible.
  if (PopupPreviewer* previewer = Previewer())
    previewer->UnhidePopup(popupObject);
  else if (popupObject)
    popupObject->SetActive(true);
}

void PopupManager::AddShowCondition(const std::string& name, std::function<bool()> condition) {
  for (auto& entry : _conditions)
    if (entry.first == name) return;
  _conditions.emplace_back(name, std::move(condition));
}

void PopupManager::RemoveShowCondition(const std::string& name) {
  std::erase_if(_conditions, [&](const auto& entry) { return entry.first == name; });
}

bool PopupManager::HasActivePopup() const {
  PopupPreviewer* previewer = Previewer();
  return previewer && previewer->HasActivePopup();
}

engine::GameObject* PopupManager::GetAtivePopup() const {
  PopupPreviewer* previewer = Previewer();
  return previewer ? previewer->GetActivePopup() : nullptr;
}

void PopupManager::SetPopupPreviewer(PopupPreviewer* previewer) {
  _popupPreviewer = previewer;
}

}  // namespace foundation
