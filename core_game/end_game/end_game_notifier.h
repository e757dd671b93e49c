#pragma once
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>

#include "core_game/end_game/i_end_game_notifier.h"

namespace core_game {

// Tells the competitions (win streak, duel, seasonal event) that a level was won or lost. Each
// competition attaches its own observer under the observer's class; a notification names the class to
// tell, and only that class's observer hears it. The first observer attached for a class stays for the
// run: later attaches of the same class change nothing.
//
// Observers are shared: the registry keeps them alive. An observer's callbacks must not own a scene
// object; bind them with ObserverCallback so that a destroyed owner is simply not called.
class EndGameNotifier : public IEndGameNotifier {
 public:
  EndGameNotifier() = default;
  EndGameNotifier(const EndGameNotifier&) = delete;
  EndGameNotifier& operator=(const EndGameNotifier&) = delete;

  template <class T>
  void AttachWinObserver(std::shared_ptr<T> observer) {
    _winObservers.try_emplace(typeid(T), std::move(observer));
  }
  template <class T>
  void DetachWinObserver(const std::shared_ptr<T>&) {
    _winObservers.erase(typeid(T));
  }
  template <class T>
  void AttachLoseObserver(std::shared_ptr<T> observer) {
    _loseObservers.try_emplace(typeid(T), std::move(observer));
  }
  template <class T>
  void DetachLoseObserver(const std::shared_ptr<T>&) {
    _loseObservers.erase(typeid(T));
  }

  // Nothing when no observer of that class is attached.
  void NotifyWin(std::type_index type) override;
  void NotifyLose(std::type_index type) override;
  template <class T>
  void NotifyWin() {
    NotifyWin(typeid(T));
  }
  template <class T>
  void NotifyLose() {
    NotifyLose(typeid(T));
  }

 private:
  std::map<std::type_index, std::shared_ptr<IWinObserver>> _winObservers;
  std::map<std::type_index, std::shared_ptr<ILoseObserver>> _loseObservers;
};

}  // namespace core_game
