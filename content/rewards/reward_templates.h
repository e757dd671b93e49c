#pragma once

namespace engine {
class Assets;
}

namespace content {

// Registers the reward claim popup "ClaimReward" and its cells "Base-Reward" (claim panel) and
// "Base-Reward2" (previews).
void RegisterRewardTemplates(engine::Assets& assets);

}  // namespace content
