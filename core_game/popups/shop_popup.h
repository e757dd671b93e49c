#pragma once
#include <vector>

#include "foundation/popups/base_popup_controller.h"

namespace engine {
class Button;
}

namespace core_game {

// The in-level shop (key "ShopPopup"). For now it only closes: with any of its close buttons or the
// back key; whoever opened it hears of that through OnClose.
class ShopPopup : public foundation::BasePopupController {
 public:
  std::vector<engine::Ref<engine::Button>> closeButtons;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void CloseOnce();
  bool _closing = false;
};

}  // namespace core_game
