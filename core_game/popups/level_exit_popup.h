#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "foundation/utils/notification.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace core_game {

// The confirmation before leaving a level (key "LevelExitPopup"; the live-ops events use it under
// their own keys): confirming closes it and then runs the leave step, once; the close buttons only
// close it. The back key does nothing here.
class LevelExitPopup : public foundation::BasePopupController {
 public:
  engine::Ref<engine::Text> messageText;
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Button> levelExitButton;
  std::vector<engine::Ref<engine::Button>> closeButtons;
  // Never raised by the popup itself.
  foundation::Notification OnContinue;

  // A missing icon picture is logged and leaves the icon as built.
  void Setup(const std::string& message, const std::string& iconAddress, std::function<void()> onSubmit);
  engine::Task<> GoToMenu();
  // True once the exit button was taken: the leave step follows when the popup has gone.
  bool HasSubmitted() const { return _hasSubmitted; }

 protected:
  void Awake() override;

 private:
  std::function<void()> _onSubmit;
  bool _hasActed = false;
  bool _hasSubmitted = false;
};

}  // namespace core_game
