#pragma once
#include <string>
#include <vector>

#include "foundation/utils/json_serialization_utility.h"

namespace online {

// The configuration asset "BackupConfig".
struct BackupConfig {
  // Preference keys never uploaded, each matched whole.
  std::vector<std::string> ExcludedKeys;
};
KASHI_JSON_RECORD(BackupConfig, ExcludedKeys)

}  // namespace online
