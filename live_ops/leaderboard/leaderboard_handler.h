#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"

namespace live_ops {

class GlobalLeaderboardTab;
class TournamentLeaderboardTab;

// The leaderboard page: sets its rankings up when created and switches between its two sub-tabs.
class LeaderboardHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> globalLeaderboard;
  engine::Ref<engine::GameObject> weeklyLeaderboard;
  engine::Ref<engine::Button> globalLeaderboardButton;
  engine::Ref<engine::Button> weeklyTournamentButton;
  engine::Ref<GlobalLeaderboardTab> globalLeaderboardTab;
  engine::Ref<TournamentLeaderboardTab> tournamentLeaderboardTab;
  engine::Color selectColor = engine::Color::Hex(0xB8B8B8);

  void ShowGlobalLeaderboard();
  // Then refreshes the weekly tab.
  void ShowWeeklyLeaderboard();
  // Sets every ranking up again, not awaited.
  void UpdateLeaderboard();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetUp();
};

}  // namespace live_ops
