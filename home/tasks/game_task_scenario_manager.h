#pragma once

namespace home {

// Room and task progression. Minimal for now: made by MainMenuContainer with each main-menu scene; sets up no
// room yet.
class GameTaskScenarioManager {
 public:
  GameTaskScenarioManager() = default;
  GameTaskScenarioManager(const GameTaskScenarioManager&) = delete;
  GameTaskScenarioManager& operator=(const GameTaskScenarioManager&) = delete;
};

}  // namespace home
