#pragma once
#include <memory>

#include "home/gift_code/gift_code_logic.h"

namespace home {

// Gift codes: made by MainMenuContainer with each main-menu scene.
class GiftCodeContainer {
 public:
  GiftCodeContainer() : GiftCodeLogic(std::make_shared<home::GiftCodeLogic>()) {}
  GiftCodeContainer(const GiftCodeContainer&) = delete;
  GiftCodeContainer& operator=(const GiftCodeContainer&) = delete;

  const std::shared_ptr<home::GiftCodeLogic> GiftCodeLogic;
};

}  // namespace home
