#pragma once
#include <string>

#include "platform/engine/game_object.h"

namespace engine {
class Button;
}

namespace home {

// Offers the game's store page through the system's share sheet.
class ShareButton : public engine::Component {
 public:
  static constexpr const char* Subject = "Check out my game!";
  static constexpr const char* Text = "I scored 500 points in this awesome game!";
  static constexpr const char* StorePagePrefix = "https://myket.ir/app/";

  engine::Ref<engine::Button> button;

  void Share();
  // The store page of this application.
  static std::string StorePageAddress();

 protected:
  void Awake() override;
};

}  // namespace home
