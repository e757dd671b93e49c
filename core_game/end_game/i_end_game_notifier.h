#pragma once
#include <memory>
#include <typeindex>

namespace core_game {

class IWinObserver {
 public:
  virtual ~IWinObserver() = default;
  virtual void OnVictoryReceived() = 0;
};

class ILoseObserver {
 public:
  virtual ~ILoseObserver() = default;
  virtual void OnLoseReceived() = 0;
};

// The end-of-level registry as the core game sees it: the competitions attach one observer per class,
// the core game tells one class at a time.
class IEndGameNotifier {
 public:
  virtual ~IEndGameNotifier() = default;
  virtual void NotifyWin(std::type_index type) = 0;
  virtual void NotifyLose(std::type_index type) = 0;
};

}  // namespace core_game
