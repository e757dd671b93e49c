#pragma once
#include "foundation/popups/base_popup_controller.h"

namespace engine {
class Button;
}

namespace core_game {

// The popup of a lost level (key "LosePopup"): it takes a heart, plays the broken heart, and on the
// way out tells the lose observer and returns to the main menu, once.
class LosePopup : public foundation::BasePopupController {
 public:
  engine::Ref<engine::RectTransform> losePic;
  engine::Ref<engine::RectTransform> heart;
  engine::Ref<engine::RectTransform> leftHeartFragment;
  engine::Ref<engine::RectTransform> rightHeartFragment;
  engine::Ref<engine::Button> returnButton;
  engine::Ref<engine::Button> backGroundReturnButton;

  void GoToMenu();
  bool HasLeft() const { return _hasLeft; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Task<> PlayBrokenHeart();

  bool _hasLeft = false;
};

}  // namespace core_game
