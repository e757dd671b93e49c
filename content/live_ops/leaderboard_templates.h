#pragma once

namespace engine {
class Assets;
class GameObject;
}  // namespace engine

namespace content {

// The leaderboard page's content under its title: the sub-tab buttons, the all-time tab and the weekly
// tab, with the page component.
void BuildLeaderboardPage(engine::GameObject* page);

// The rows "GlobalPlayerScore", "TournamentLeaderboardRow" and "ResultPlayerScoreRow", the gift item
// "LeaderboardGift" and the popup "TournamentResultPopup".
void RegisterLeaderboardTemplates(engine::Assets& assets);

}  // namespace content
