#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "live_ops/leaderboard/base_leaderboard_row_decorator.h"
#include "live_ops/yalda/yalda_leaderboard_config.h"

namespace live_ops {

// The event popup's ranking: a row per listed record, the player's own highlighted in the list and
// repeated below it. Being made, it also starts and ends the event on this device (the started flag and
// its date) and counts down to the event's end on the server clock.
class YaldaLeaderboardTab : public BaseLeaderboardRowDecorator {
 public:
  static constexpr const char* RowKey = "YaldaLeaderboardRow";

  engine::Ref<engine::GameObject> myUserHolder;

  // Remembers the rank at which the player's own record is listed.
  void AddPlayerToLeaderboard(const online::LeaderboardScoreModel& model,
                              const std::string& objectName) override;
  // The own row below the list: the local currency, which may be ahead of the server's record, the rank
  // the record was listed at (with its medal) or the more-than-100 rank.
  void CreateMyUserModel();

  // The local start and end: with an end time from the server, a device that has not started the event
  // starts it; one whose end has passed stops counting it; then CheckState and the count-down.
  engine::Task<> UpdateUI();
  // On another UTC day than the start the event stops counting at once; otherwise the end's timer is
  // registered (the first registration of the name wins) and the count-down shown.
  engine::Task<> CheckState();
  static void OnTimePassedAction();
  void SetupTimer();

  int MyRank() const { return _myRank; }
  engine::GameObject* MyRow() const { return _myRow.Get(); }

 protected:
  void Awake() override;

 private:
  std::shared_ptr<YaldaLeaderboardConfig> _yaldaLeaderboardConfig;
  int _myRank = -1;
  engine::Ref<engine::GameObject> _myRow;
};

}  // namespace live_ops
