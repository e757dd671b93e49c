#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "core_game/end_game/i_end_game_notifier.h"
#include "platform/engine/task.h"

namespace core_game {

// The seasonal event's observer. A win first records the leaderboard sub-score (the time left until
// the event ends), then hands the win on; a loss is handed on at once.
class YaldaObserver : public IWinObserver, public ILoseObserver {
 public:
  static constexpr const char* LastTimeOfBestScoreKey = "Last_Time_Of_Best_Score";
  // One tenth of a second in ticks.
  static constexpr int64_t kTicksPerSubScoreUnit = 1'000'000;

  // Where the two times come from: the server clock in ticks, and the event's end in ticks (none when
  // the server holds no record of the event). Either may fail; the sub-score is then 0. Replaceable so
  // that the sub-score can be worked out without a server.
  static std::function<engine::Task<int64_t>()>& OnlineEpochTime();
  static std::function<engine::Task<std::optional<int64_t>>()>& EndActiveTime();

  YaldaObserver(std::function<void()> onWinStreak, std::function<void()> onLoseStreak)
      : _onWinStreak(std::move(onWinStreak)), _onLoseStreak(std::move(onLoseStreak)) {}

  // Runs on without the caller waiting.
  void OnVictoryReceived() override;
  void OnLoseReceived() override {
    if (_onLoseStreak) _onLoseStreak();
  }

  // (end − now) in tenths of a second, truncated toward zero; 0 without an end.
  static int32_t SubScore(int64_t now, std::optional<int64_t> end);
  // The event's end from its server record: "YaldaLeaderboardConfig" names the shared storage object.
  static engine::Task<std::optional<int64_t>> TryToGetEndActiveTime();

 private:
  engine::Task<> HandleVictory();
  static engine::Task<> SaveSubScore();

  std::function<void()> _onWinStreak;
  std::function<void()> _onLoseStreak;
};

}  // namespace core_game
