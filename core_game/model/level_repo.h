#pragma once
#include <vector>

#include "core_game/model/json_fields.h"
#include "core_game/model/level_config.h"

namespace core_game {

// An ordered list of levels; the index is the 0-based level number of the mode that owns the list.
struct LevelRepo {
  std::vector<LevelConfig> levels;
};

template <class J>
void to_json(J& j, const LevelRepo& r) {
  j = J{{"levels", r.levels}};
}

template <class J>
void from_json(const J& j, LevelRepo& r) {
  json_fields::RequireObject(j, "LevelRepo");
  json_fields::Read(j, "levels", r.levels);
}

}  // namespace core_game
