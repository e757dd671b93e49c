/*
 * Finds an avatar or frame by linear search; the returned pointer refers into the repository's own
 * lists.
 */
#include "foundation/player_data/avatar_repo.h"

namespace foundation {

const AvatarItemData* AvatarRepo::GetItem(std::string_view key) const {
  for (const auto& avatar : _avatars)
    if (avatar.AddressKey == key) return &avatar;
  for (const auto& frame : _frames)
    if (frame.AddressKey == key) return &frame;
  return nullptr;
}

}  // namespace foundation
