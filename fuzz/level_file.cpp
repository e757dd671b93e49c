// A level list as a level file holds it: read, and each level prepared as the game prepares it to be
// played (checked, trimmed to whole sets, its tiles dealt).
#include <nlohmann/json.hpp>

#include "core_game/level_loading/level_initializer.h"
#include "core_game/level_loading/shared_random.h"
#include "core_game/model/game_config.h"
#include "core_game/model/level_repo.h"
#include "core_game/model/tile_repo.h"
#include "fuzz/fuzz_support.h"
#include "platform/engine/assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::World& world = fuzz::FreshWorld();
  static auto tiles = world.assets().Load<core_game::TileRepo>("TileRepo");
  static auto game = world.assets().Load<core_game::GameConfig>("GameConfig");
  const auto json = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
  if (json.is_discarded()) return 0;
  fuzz::Refusable([&] {
    auto repo = json.get<core_game::LevelRepo>();
    core_game::LevelInitializer initializer;
    core_game::SharedRandom random;
    for (int i = 0; i < static_cast<int>(repo.levels.size()) && i < 8; ++i)
      fuzz::Refusable([&] { initializer.PrepareLevel(repo, i, *tiles, *game, i, random); });
  });
  return 0;
}
