#pragma once
#include <map>
#include <string>

#include "foundation/utils/json_serialization_utility.h"

namespace foundation {

// Configuration asset "VideoClipDataKeyRepo": the clip asset key of each video the game names.
struct VideoClipDataKeyRepo {
  std::map<std::string, std::string> DataKeyPairData;
};
KASHI_JSON_RECORD(VideoClipDataKeyRepo, DataKeyPairData)

}  // namespace foundation
