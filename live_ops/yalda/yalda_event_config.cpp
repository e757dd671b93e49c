/*
 * Picks the event currency configured for a level's difficulty and writes the configuration out as
 * JSON.
 */
#include "live_ops/yalda/yalda_event_config.h"

#include <stdexcept>

namespace live_ops {

int YaldaEventConfig::GetLevelScore(core_game::LevelTag tag) const {
  switch (tag) {
    case core_game::LevelTag::normal:
      return NormalLevelScore;
    case core_game::LevelTag::hard:
      return HardLevelScore;
    case core_game::LevelTag::veryHard:
      return VeryHardLevelScore;
    case core_game::LevelTag::extremeHard:
      return ExtraHardLevelScore;
  }
  // Reached when the tag matches no case, so a new difficulty throws until it gets one.
  throw std::out_of_range("levelTag");
}

std::string YaldaEventConfig::ExportConfig() const {
  return foundation::JsonSerializationUtility::Serialize(*this);
}

}  // namespace live_ops
