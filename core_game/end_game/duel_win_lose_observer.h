#pragma once
#include <functional>
#include <utility>

#include "core_game/end_game/i_end_game_notifier.h"

namespace core_game {

// The duel's observer. A win counts for the duel only while the player takes part in the running
// duel, which the duel itself decides (`takesPart`); every loss is handed on.
class DuelWinLoseObserver : public IWinObserver, public ILoseObserver {
 public:
  DuelWinLoseObserver(std::function<bool()> takesPart, std::function<void()> onWinLevel,
                      std::function<void()> onLoseLevel)
      : _takesPart(std::move(takesPart)),
        _onWinLevel(std::move(onWinLevel)),
        _onLoseLevel(std::move(onLoseLevel)) {}

  void OnVictoryReceived() override {
    if (_takesPart && _takesPart() && _onWinLevel) _onWinLevel();
  }
  void OnLoseReceived() override {
    if (_onLoseLevel) _onLoseLevel();
  }

 private:
  std::function<bool()> _takesPart;
  std::function<void()> _onWinLevel;
  std::function<void()> _onLoseLevel;
};

}  // namespace core_game
