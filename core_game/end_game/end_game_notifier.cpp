/*
 * Finds the observer registered under a class and calls it; an unknown class or an empty entry is
 * passed over.
 */
#include "core_game/end_game/end_game_notifier.h"

namespace core_game {

void EndGameNotifier::NotifyWin(std::type_index type) {
  auto it = _winObservers.find(type);
  if (it == _winObservers.end() || !it->second) return;
  // A copy: the callback may attach or detach observers.
  std::shared_ptr<IWinObserver> observer = it->second;
  observer->OnVictoryReceived();
}

void EndGameNotifier::NotifyLose(std::type_index type) {
  auto it = _loseObservers.find(type);
  if (it == _loseObservers.end() || !it->second) return;
  // Holding a share here keeps the observer alive to the end of its call, even if it detaches
  // itself.
  std::shared_ptr<ILoseObserver> observer = it->second;
  observer->OnLoseReceived();
}

}  // namespace core_game
