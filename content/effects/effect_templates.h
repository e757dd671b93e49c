#pragma once
#include <memory>
#include <string>

#include "platform/engine/assets.h"
#include "platform/engine/texture.h"

namespace content {

// The object templates of the named visual effects, each a particle system under one root object,
// registered as "Effects/Explode", "Effects/Hit", "Effects/Fire", "Effects/Construct",
// "Effects/Destruct", "Effects/MagicPoof", "Effects/WaterBlast" and "Effects/PartyConfetti".
void RegisterEffectTemplates(engine::Assets& assets);

// The particle pictures, drawn in code once per process: "puff" (a soft disc), "spark" (a four-point
// glint), "drop" (a droplet) and "confetti" (a small rounded strip).
std::shared_ptr<engine::Sprite> ParticleSprite(const std::string& name);

}  // namespace content
