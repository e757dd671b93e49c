/*
 * Wires the update popup's buttons to closing it and to opening a store page. Awake attaches the
 * listeners once, and Setup then supplies the version detail, the close callback and the link. The
 * submit button does nothing but log a warning until a link is known.
 */
#include "online/update/game_update_popup.h"

#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/services/url/url_opener.h"

namespace online {

void GameUpdatePopup::Awake() {
  // The listeners hold a Ref and check it on each click, so a click after the popup is gone does
  // nothing.
  engine::Ref<GameUpdatePopup> self(this);
  for (auto& button : closeButtons)
    if (engine::Button* b = button.Get())
      b->onClick.AddListener([self] {
        if (GameUpdatePopup* popup = self.Get()) popup->Close();
      });
  if (engine::Button* b = submitButton.Get())
    b->onClick.AddListener([self] {
      if (GameUpdatePopup* popup = self.Get()) popup->OpenStoreLink();
    });
}

void GameUpdatePopup::Setup(const GameVersionDetail& detail, bool isForceUpdate,
                            std::function<void()> onClose) {
  OnClose = std::move(onClose);
  for (auto& button : closeButtons)
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(!isForceUpdate);
  // Must precede the link lookup, which answers empty while no detail is stored.
  _gameVersionDetail = std::make_shared<const GameVersionDetail>(detail);
  _storeLink = DetectLinkBaseStore(detail.store);
}

std::string GameUpdatePopup::DetectLinkBaseStore(PublishStore store) const {
  if (!_gameVersionDetail) return "";
  switch (store) {
    case PublishStore::Myket:
      return _gameVersionDetail->myketAppLink;
    case PublishStore::CafeBazaar:
      return _gameVersionDetail->cafeAppLink;
  }
  // Reached for store values without a case above.
  return "";
}

void GameUpdatePopup::OpenStoreLink() {
  // An unknown store has no page to send the player to; asking the system to open nothing helps no one.
  if (_storeLink.empty()) {
    engine::Debug::LogWarning("No store link for this build's store; nothing to open");
    return;
  }
  platform::UrlOpener::Shared().OpenUrl(_storeLink);
}

}  // namespace online
