#pragma once
#include <string>

#include "home/profile/profile_data_button.h"

namespace home {

// What one confirmation of the profile editor buys.
struct PurchaseBucket {
  std::string AvatarKey;
  std::string FrameKey;
  int TotalCost = 0;
  engine::Ref<ProfileDataButton> AvatarButton;
  engine::Ref<ProfileDataButton> FrameButton;
};

}  // namespace home
