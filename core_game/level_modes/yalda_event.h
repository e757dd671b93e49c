#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "core_game/model/level_tag.h"
#include "platform/engine/task.h"

namespace core_game {

// What the Yalda level mode and its observer take from the seasonal event. The event lies above the
// core game, so the composition root fills this in.
class IYaldaEvent {
 public:
  virtual ~IYaldaEvent() = default;
  // The event currency a won level of `tag` earns; none while the event is not active. A tag outside
  // the four difficulties throws std::out_of_range.
  virtual std::optional<int> LevelCurrency(LevelTag tag) const = 0;
  // The event's end on the server clock (ticks since 0001-01-01 UTC); none when the server holds no
  // event state. A failed read fails the task.
  virtual engine::Task<std::optional<int64_t>> TryToGetEndActiveTime() const = 0;

  static void Set(std::shared_ptr<IYaldaEvent> event);
  // Throws std::logic_error when the composition root has not filled it in.
  static const IYaldaEvent& Get();
};

}  // namespace core_game
