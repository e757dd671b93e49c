#pragma once

namespace live_ops {

// Whether a duel is loaded and the player has joined it: the condition for a won level to count
// in the duel's observer.
bool TakesPartInRunningDuel();

}  // namespace live_ops
