#pragma once
#include "platform/engine/assets.h"

namespace content {

// "VideoPlayerPopup": a full-screen popup on its own canvas above everything, with the video
// player, the picture, the fading group and the sound source wired into its controller.
void RegisterVideoTemplates(engine::Assets& assets);

}  // namespace content
