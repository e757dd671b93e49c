#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"

namespace live_ops {

// A bot's identity as the competitions show it.
struct ProfileData {
  std::string Nickname;  // already reordered for display
  std::string AvatarKey;
  std::string AvatarFrameKey;

  bool operator==(const ProfileData&) const = default;
};
KASHI_JSON_RECORD(ProfileData, Nickname, AvatarKey, AvatarFrameKey)

}  // namespace live_ops
