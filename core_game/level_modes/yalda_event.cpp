/*
 * Keeps a single shared event in a function-local static, so Set replaces it for later Get calls
 * and Get throws while it is null.
 */
#include "core_game/level_modes/yalda_event.h"

#include <stdexcept>
#include <utility>

namespace core_game {
namespace {
std::shared_ptr<IYaldaEvent>& Current() {
  static std::shared_ptr<IYaldaEvent> event;
  return event;
}
}  // namespace

void IYaldaEvent::Set(std::shared_ptr<IYaldaEvent> event) {
  Current() = std::move(event);
}

const IYaldaEvent& IYaldaEvent::Get() {
  if (!Current()) throw std::logic_error("The core game has no seasonal event to ask");
  return *Current();
}

}  // namespace core_game
