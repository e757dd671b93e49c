#pragma once

namespace engine {
class Assets;
class GameObject;
}  // namespace engine
namespace live_ops {
class YaldaLeaderboardTab;
}

namespace content {

// The event's ranking tab on `root`: the count-down to the end, the list and the player's own row below
// it. The event popup holds it.
live_ops::YaldaLeaderboardTab* BuildYaldaLeaderboardTab(engine::GameObject* root);

// The Yalda event's button for the right bar "YaldaEventButton", its ranking row "YaldaLeaderboardRow",
// its popup "YaldaEventPopup" (verification, main and results tabs, and the greeting's confetti) and
// the info popup "YaldaInfoPopup".
void RegisterYaldaTemplates(engine::Assets& assets);

}  // namespace content
