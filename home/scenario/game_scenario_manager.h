#pragma once

namespace home {

// Plays the dialogue scenarios. Minimal for now: holds its place in MainContainer's creation order
// and plays no scenario yet, so the popup queue is never held by one.
class GameScenarioManager {
 public:
  GameScenarioManager() = default;
  GameScenarioManager(const GameScenarioManager&) = delete;
  GameScenarioManager& operator=(const GameScenarioManager&) = delete;

  // Set while a scenario is shown; the popup queue waits meanwhile.
  bool IsPlayingScenario() const { return _isPlayingScenario; }

 private:
  bool _isPlayingScenario = false;
};

}  // namespace home
