#pragma once
#include "platform/engine/scene.h"

namespace content {

// The video popup's name of the splash clip in "VideoClipDataKeyRepo".
inline constexpr const char* kSplashVideoName = "KashiSplash";

// "Splash" (by name only): the splash clip played through the video popup on a plain night-blue
// screen, for looking at the clip on its own (kashi --scene splash).
void RegisterSplashScene(engine::SceneManager& scenes);

}  // namespace content
