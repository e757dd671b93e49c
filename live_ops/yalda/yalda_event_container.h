#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core_game/level_modes/yalda_event.h"
#include "platform/engine/object.h"

namespace live_ops {

class YaldaLeaderboardController;
class YaldaLeaderboardTab;
struct YaldaEventConfig;
struct YaldaLeaderboardConfig;

// What the seasonal event's components share for the whole run; the soft restart keeps it.
class YaldaEventContainer {
 public:
  struct Fields {
    // The leaderboard tab made last; it writes itself here. Absent once destroyed.
    engine::Ref<YaldaLeaderboardTab> LeaderboardTab;
    std::shared_ptr<YaldaLeaderboardController> LeaderboardController;
    bool IsFirstTimeInSession = true;
    // Run by the leaderboard tab when it starts the event on this device.
    std::function<void()> OnEventStarted;
  };
  // Made, with its controller, at the first use.
  static Fields& Storage();
  // A new run, as a fresh process would have it (tests).
  static void Reset();
};

// The asset "YaldaLeaderboardConfig".
std::shared_ptr<YaldaLeaderboardConfig> LoadYaldaLeaderboardConfig();

// The core game's view of the event: the active configuration's level currency and the server's end.
class YaldaCoreGameEvent : public core_game::IYaldaEvent {
 public:
  std::optional<int> LevelCurrency(core_game::LevelTag tag) const override;
  engine::Task<std::optional<int64_t>> TryToGetEndActiveTime() const override;
};

}  // namespace live_ops
