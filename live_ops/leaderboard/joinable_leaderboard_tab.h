#pragma once
#include <string>
#include <typeindex>

#include "live_ops/leaderboard/base_leaderboard_row_decorator.h"

namespace live_ops {

// A ranking's tab with its locked state: the level it opens at, or the start button that asks for a
// name first. The ranking is its controller's type in the LeaderboardController.
class JoinableLeaderboardTab : public BaseLeaderboardRowDecorator {
 public:
  engine::Ref<engine::Text> levelLimitMessage;
  engine::Ref<engine::Button> startButton;

  void UpdateLeaderboard();
  // Takes part at once with a name; else the profile editor asks for one, and its save takes part.
  void StartLeaderboard();
  void OnProfileSaved();
  // `minLevel` is a level counter: the player is shown the level after it.
  virtual void ShowLimitMessage(int minLevel);
  void ShowStartButton();

 protected:
  virtual std::type_index ControllerType() const = 0;
  // With "{0}" where the level goes.
  virtual const char* LimitMessageText() const = 0;
  void Start() override;

 private:
  void TakePart();
};

}  // namespace live_ops
