/*
 * Checks for an active configuration before asking whether it runs, so none loaded means false.
 */
#include "live_ops/events/duel_participation.h"

#include <memory>

#include "live_ops/duel/duel_logic.h"

namespace live_ops {

bool TakesPartInRunningDuel() {
  std::shared_ptr<DuelEventConfig> config = DuelLogic::ActiveConfig();
  return config && DuelLogic::IsEventRunning(*config);
}

}  // namespace live_ops
