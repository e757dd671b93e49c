#include "live_ops/events/event_popup_player.h"

namespace live_ops {

engine::Task<> EventPopupPlayer::CheckForStartBlock() {
  co_return;
}

engine::Task<> EventPopupPlayer::CheckForWinBlock(Action onCheckComplete) {
  if (onCheckComplete) onCheckComplete();
  co_return;
}

engine::Task<> EventPopupPlayer::CheckForLoseBlock(Action onCheckComplete, Action) {
  if (onCheckComplete) onCheckComplete();
  co_return;
}

engine::Task<> EventPopupPlayer::CheckBlockerOfLevelExit(Action onCloseAll, Action) {
  if (onCloseAll) onCloseAll();
  co_return;
}

}  // namespace live_ops
