/*
 * Gives the shared tab code its two missing pieces, the controller type used as lookup key and the
 * text for the locked state.
 */
#pragma once
#include "live_ops/leaderboard/joinable_leaderboard_tab.h"

namespace live_ops {

// The all-time ranking's tab.
class GlobalLeaderboardTab : public JoinableLeaderboardTab {
 public:
  static constexpr const char* LimitMessage = "به مرحله {0} برس تا جدول امتیاز باز بشه";

  void Init();

 protected:
  std::type_index ControllerType() const override;
  const char* LimitMessageText() const override { return LimitMessage; }
};

}  // namespace live_ops
