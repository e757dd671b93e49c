#pragma once

namespace home {

// Gift codes. Minimal for now: made by MainMenuContainer with each main-menu scene; redeems nothing yet.
class GiftCodeContainer {
 public:
  GiftCodeContainer() = default;
  GiftCodeContainer(const GiftCodeContainer&) = delete;
  GiftCodeContainer& operator=(const GiftCodeContainer&) = delete;
};

}  // namespace home
