#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"

namespace foundation {

// The splash video of the start-up (asset "KavruSplashConfig"): the video popup's name of the clip and
// the popup's fade. An empty clip name plays no splash.
struct KavruSplashConfig {
  static constexpr const char* Key = "KavruSplashConfig";
  std::string splashVideoClipKey;
  float fadeDuration = 0.5f;
};
KASHI_JSON_RECORD(KavruSplashConfig, splashVideoClipKey, fadeDuration)

}  // namespace foundation
