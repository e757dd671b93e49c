/*
 * Keeps the one ILevelBlockers instance in a function-local static, built on first use; Set
 * replaces it, and setting null makes Get throw again.
 */
#include "core_game/level_modes/level_blockers.h"

#include <stdexcept>
#include <utility>

namespace core_game {
namespace {
std::shared_ptr<ILevelBlockers>& Current() {
  static std::shared_ptr<ILevelBlockers> blockers;
  return blockers;
}
}  // namespace

void ILevelBlockers::Set(std::shared_ptr<ILevelBlockers> blockers) {
  Current() = std::move(blockers);
}

ILevelBlockers& ILevelBlockers::Get() {
  if (!Current()) throw std::logic_error("The core game has no live-ops events to ask");
  return *Current();
}

}  // namespace core_game
