#pragma once
#include <functional>
#include <memory>
#include <string>

#include "live_ops/events/event_activation_model.h"
#include "platform/engine/task.h"

namespace live_ops {

class LiveOpsSubContainer;

// The popups active events put in the way of a level's start, win, loss and exit, and an event's start
// popup once a day. Events are asked in activation order; one that ends meanwhile is not asked. A
// popup that cannot be queued (missing template, empty key) is logged and passed over, so a level
// always reaches what follows.
class EventPopupPlayer {
 public:
  using Action = std::function<void()>;

  explicit EventPopupPlayer(LiveOpsSubContainer& owner);
  ~EventPopupPlayer() = default;
  EventPopupPlayer(const EventPopupPlayer&) = delete;
  EventPopupPlayer& operator=(const EventPopupPlayer&) = delete;

  // Queues every start-block popup at once; the level does not wait for them.
  engine::Task<> CheckForStartBlock();
  // Each win-block popup after the one before has closed, then always onCheckComplete.
  engine::Task<> CheckForWinBlock(Action onCheckComplete);
  // Each lose-block popup in turn; a popup that sends the player back ends the sequence with
  // onReturn. onCheckComplete only when no popup was shown: a shown one leads on by itself.
  engine::Task<> CheckForLoseBlock(Action onCheckComplete, Action onReturn);
  // The exit warning of each event whose run the player is inside. Confirming one runs onCloseAll and
  // ends the sequence; closing one keeps the player in the level. onCloseAll at once when none shows.
  engine::Task<> CheckBlockerOfLevelExit(Action onCloseAll, Action onReturn);
  // After `waitTime` seconds, the event's start popup when it starts by itself and has not been seen
  // (closed) today.
  engine::Task<> CheckForStartPopup(std::shared_ptr<EventActivationModel> activationModel, float waitTime);
  static void SaveStartPopupForToday(const std::string& token, const std::string& todayUniqueToken);

 private:
  enum class Moment { Win, Lose, Exit };
  engine::Task<> RunSequence(Moment moment, Action onComplete, Action onReturn);

  LiveOpsSubContainer& _owner;
  // The owner's: the work this starts stops once the container is gone.
  std::shared_ptr<bool> _alive;
};

}  // namespace live_ops
