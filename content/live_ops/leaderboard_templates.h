#pragma once

namespace engine {
class Assets;
class GameObject;
}  // namespace engine

namespace content {

// The leaderboard page's content under its title: the sub-tab buttons, the all-time tab and the weekly
// root, with the page component.
void BuildLeaderboardPage(engine::GameObject* page);

// The all-time row "GlobalPlayerScore" and the gift item "LeaderboardGift".
void RegisterLeaderboardTemplates(engine::Assets& assets);

}  // namespace content
