#pragma once
#include "live_ops/leaderboard/base_leaderboard_row_decorator.h"

namespace live_ops {

// The all-time ranking's tab, with its locked state: the level it opens at, or the start button.
class GlobalLeaderboardTab : public BaseLeaderboardRowDecorator {
 public:
  static constexpr const char* LimitMessage = "به مرحله {0} برس تا جدول امتیاز باز بشه";
  static constexpr const char* ProfilePopupKey = "ProfilePopup";

  engine::Ref<engine::Text> levelLimitMessage;
  engine::Ref<engine::Button> startButton;

  void UpdateLeaderboard();
  // Takes part at once with a name; else asks for one first.
  void StartLeaderboard();
  void OnProfileSaved();
  // `minLevel` is a level counter: the player is shown the level after it.
  void ShowLimitMessage(int minLevel);
  void ShowStartButton();
  void Init();

 protected:
  void Start() override;
  void Update() override;

 private:
  void TakePart();
  // Asked for a name and waiting for one.
  bool _waitingForProfile = false;
};

}  // namespace live_ops
