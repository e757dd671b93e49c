#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"

namespace home {

// Where the game server keeps the gift codes (configuration asset "GiftCodeConfig"). The authoring
// program writes to the same collection, and the server's "delete_gift_code" deletes from it.
struct GiftCodeConfig {
  static constexpr const char* Key = "GiftCodeConfig";

  std::string collectionName;

  const std::string& CollectionName() const { return collectionName; }
};
KASHI_JSON_RECORD(GiftCodeConfig, collectionName)

}  // namespace home
