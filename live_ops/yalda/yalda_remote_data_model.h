#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "live_ops/yalda/yalda_leaderboard_config.h"
#include "platform/engine/task.h"

namespace live_ops {

// The event's state as the server keeps it, in a storage object owned by no player; only the server
// writes it.
struct YaldaRemoteDataModel {
  // The end in whole Unix seconds. Read as 64 bits so that an end after 2038 still reads.
  int64_t EndTime = 0;
  bool ShouldIconActive = false;
  bool ShouldShowResult = false;

  // The end on the game's server clock, in ticks since 0001-01-01 UTC.
  int64_t EndTimeTicks() const;
  // The storage object's value: its members are read by name in any letter case, absent ones left at
  // their defaults; the JSON literal null gives no model. Anything but an object or null, malformed
  // JSON and a number a member cannot hold throw.
  static std::optional<YaldaRemoteDataModel> Read(std::string_view value);
};

// What the server answered for the event-state object.
struct YaldaEventState {
  bool hasObject = false;
  // None without an object or when its value is null.
  std::optional<YaldaRemoteDataModel> model;

  std::optional<int64_t> EndActiveTime() const;
  // Whether the player's record may be written at `now` (server clock): always without an object,
  // never with a null one, else up to and including the very tick of the end.
  bool AcceptsRecordAt(int64_t now) const;
};

// The server clock as the event's components read it; tests replace it.
std::function<engine::Task<int64_t>()>& YaldaOnlineClock();

// Reads the event-state object named by the configuration; a failed read fails the task.
engine::Task<YaldaEventState> LoadYaldaEventState(YaldaLeaderboardConfig config);
engine::Task<std::optional<YaldaRemoteDataModel>> TryToGetYaldaRemoteDataModel(YaldaLeaderboardConfig config);
// The event's end on the server clock; none without a model.
engine::Task<std::optional<int64_t>> TryToGetEndActiveTime(YaldaLeaderboardConfig config);

}  // namespace live_ops
