#pragma once
#include <string>

#include "core_game/model/level_repo.h"

namespace levelgen {

// The JSON text of a level list: fields in the records' order, one tile per line, so the file reads
// and diffs well.
std::string WriteLevelRepo(const core_game::LevelRepo& repo);

}  // namespace levelgen
