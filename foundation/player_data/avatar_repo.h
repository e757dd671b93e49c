#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "foundation/utils/json_serialization_utility.h"

namespace foundation {

struct AvatarItemData {
  // The picture's asset key, which is also what the player data stores as the chosen avatar or frame.
  std::string AddressKey;
  bool IsFree = true;
  int CoinCost = 0;
  bool ShowPaidFields() const { return !IsFree; }
};
KASHI_JSON_RECORD(AvatarItemData, AddressKey, IsFree, CoinCost)

// The avatars and frames a player can choose (configuration asset "AvatarRepo").
class AvatarRepo {
 public:
  const std::vector<AvatarItemData>& GetAvatars() const { return _avatars; }
  const std::vector<AvatarItemData>& GetFrames() const { return _frames; }
  // The first avatar whose key is exactly `key`, else the first such frame, else null.
  const AvatarItemData* GetItem(std::string_view key) const;

  template <class Json>
  friend void to_json(Json& json, const AvatarRepo& repo) {
    json = Json::object();
    json["_avatars"] = repo._avatars;
    json["_frames"] = repo._frames;
  }
  template <class Json>
  friend void from_json(const Json& json, AvatarRepo& repo) {
    JsonSerializationUtility::ReadMember(json, "_avatars", repo._avatars);
    JsonSerializationUtility::ReadMember(json, "_frames", repo._frames);
  }

 private:
  std::vector<AvatarItemData> _avatars;
  std::vector<AvatarItemData> _frames;
};

}  // namespace foundation
