#pragma once
#include "platform/engine/assets.h"

namespace content {

// "SoundPlayer": the boot scene's sound player, a root object with its music and effects sources
// wired in.
void RegisterSoundTemplates(engine::Assets& assets);

}  // namespace content
