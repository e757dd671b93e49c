#pragma once
#include <string>
#include <vector>

#include "foundation/popups/base_popup_controller.h"

namespace engine {
class Button;
}

namespace home {

// The need-more-stars popup (key "NeedMoreStarPopup"), opened by a story task the player cannot pay
// for: it offers a level of the main sequence to earn stars.
class NeedMoreStarPopup : public foundation::BasePopupController {
 public:
  static constexpr const char* PopupKey = "NeedMoreStarPopup";
  static constexpr const char* ContinueEventName = "Popup_NeedMoreStar_Continue_Btn";

  std::vector<engine::Ref<engine::Button>> closeButtons;
  engine::Ref<engine::Button> playGameButton;

  void PlayCoreGame();
  engine::Task<> TryToLoadCoreGame();
  void SendStoryEvent(const std::string& title);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void CloseOnce();
  bool _closing = false;
  bool _isLoading = false;
};

}  // namespace home
