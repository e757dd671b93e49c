#pragma once
#include <functional>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace platform {

// The desktop store's purchase dialog, above everything the game draws: the product's title and
// price, a pay button and a cancel button. `onAnswer(true)` when the player pays; a second press or
// the back key after the answer does nothing.
class DesktopStoreDialog : public engine::Component {
 public:
  static constexpr int kSortingOrder = 29500;

  static DesktopStoreDialog* Show(const std::string& title, const std::string& price,
                                  std::function<void(bool paid)> onAnswer);

  void Answer(bool paid);

  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Button> payButton;
  engine::Ref<engine::Button> cancelButton;

 protected:
  void Update() override;

 private:
  std::function<void(bool)> _onAnswer;
};

}  // namespace platform
