#pragma once
#include "platform/engine/math.h"

namespace engine {
class Assets;
class GameObject;
}  // namespace engine

namespace content {

// A ranking's row (a LeaderBoardScoreRow); `scoreTitle` names what its score counts.
void BuildScoreRow(engine::GameObject& root, const char* scoreTitle);
// A scrolling list of rows at `offset`; answers where the rows go.
engine::GameObject* ScoreList(engine::GameObject* parent, engine::Vec2 offset, float height);

// The leaderboard page's content under its title: the sub-tab buttons, the all-time tab and the weekly
// tab, with the page component.
void BuildLeaderboardPage(engine::GameObject* page);

// The rows "GlobalPlayerScore", "TournamentLeaderboardRow" and "ResultPlayerScoreRow", the gift item
// "LeaderboardGift" and the popup "TournamentResultPopup".
void RegisterLeaderboardTemplates(engine::Assets& assets);

}  // namespace content
