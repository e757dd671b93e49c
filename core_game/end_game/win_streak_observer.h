#pragma once
#include <functional>
#include <utility>

#include "core_game/end_game/i_end_game_notifier.h"

namespace core_game {

// The win streak's observer: hands each win and each loss to the streak's own callbacks.
class WinStreakObserver : public IWinObserver, public ILoseObserver {
 public:
  WinStreakObserver(std::function<void()> onWinStreak, std::function<void()> onLoseStreak)
      : _onWinStreak(std::move(onWinStreak)), _onLoseStreak(std::move(onLoseStreak)) {}

  void OnVictoryReceived() override {
    if (_onWinStreak) _onWinStreak();
  }
  void OnLoseReceived() override {
    if (_onLoseStreak) _onLoseStreak();
  }

 private:
  std::function<void()> _onWinStreak;
  std::function<void()> _onLoseStreak;
};

}  // namespace core_game
