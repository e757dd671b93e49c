#pragma once
#include "foundation/popups/base_popup_controller.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace live_ops {

// Tells how many pomegranates each friend invited earns.
class YaldaInfoPopup : public foundation::BasePopupController {
 public:
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Text> referralTitle;

 protected:
  void Awake() override;
};

}  // namespace live_ops
