#pragma once

namespace online {

// The reward for updating the game. Minimal for now: made by MainMenuContainer with each main-menu
// scene, which evaluates it once the scene has started; grants nothing yet.
class UpdateRewardEvaluator {
 public:
  UpdateRewardEvaluator() = default;
  UpdateRewardEvaluator(const UpdateRewardEvaluator&) = delete;
  UpdateRewardEvaluator& operator=(const UpdateRewardEvaluator&) = delete;

  void Evaluate() {}
};

}  // namespace online
