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
  // Each of the two times is waited for as long as the game-server gateway waits for a call; beyond
  // that the win goes on with a sub-score of 0, so an offline win never hangs.
  static constexpr float kTimeLimitSeconds = 2.5f;

  // Where the two times come from: the server clock in ticks, and the event's end in ticks (none when
  // the server holds no record of the event). Either may fail or outlast the limit; the sub-score is
  // then 0. Replaceable so that the sub-score can be worked out without a server.
  static std::function<engine::Task<int64_t>()>& OnlineEpochTime();
  static std::function<engine::Task<std::optional<int64_t>>()>& EndActiveTime();

  YaldaObserver(std::function<void()> onWinStreak, std::function<void()> onLoseStreak)
      : _onWinStreak(std::move(onWinStreak)), _onLoseStreak(std::move(onLoseStreak)) {}

  // Runs on without the caller waiting.
  void OnVictoryReceived() override;
  void OnLoseReceived() override {
    if (_onLoseStreak) _onLoseStreak();
  }

  // (end − now) in tenths of a second, truncated toward zero and held to the 32-bit range; 0 without
  // an end.
  static int32_t SubScore(int64_t now, std::optional<int64_t> end);

 private:
  engine::Task<> HandleVictory();
  static engine::Task<> SaveSubScore();

  std::function<void()> _onWinStreak;
  std::function<void()> _onLoseStreak;
};

}  // namespace core_game
