#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "online/update/game_version_detail.h"

namespace engine {
class Button;
}

namespace online {

// Invites the player to the build's store page. A forced update hides every way to close it.
class GameUpdatePopup : public foundation::BasePopupController {
 public:
  engine::Ref<engine::Button> submitButton;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  void Setup(const GameVersionDetail& detail, bool isForceUpdate, std::function<void()> onClose);
  // The set-up build's link for the store; empty for a store we do not know.
  std::string DetectLinkBaseStore(PublishStore store) const;

 protected:
  void Awake() override;

 private:
  void OpenStoreLink();

  std::shared_ptr<const GameVersionDetail> _gameVersionDetail;
  std::string _storeLink;
};

}  // namespace online
