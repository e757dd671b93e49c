// The configuration assets and the remote configuration's texts, read into the records the game uses.
// The first byte picks the record, the rest is the text.
#include <nlohmann/json.hpp>

#include "core_game/model/game_config.h"
#include "core_game/model/tile_repo.h"
#include "foundation/hearts/heart_config.h"
#include "foundation/player_data/player_inventory_data_key_repo.h"
#include "foundation/utils/json_serialization_utility.h"
#include "fuzz/fuzz_support.h"
#include "online/ab_test/abtest_config.h"
#include "online/remote_config/remote_config_class_registry.h"

namespace {

template <class T>
void Read(std::string_view text) {
  fuzz::Refusable([&] { foundation::JsonSerializationUtility::Deserialize<T>(text); });
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_discarded()) fuzz::Refusable([&] { json.get<T>(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::FreshWorld();
  const std::string_view text = fuzz::Text(data + 1, size - 1);
  switch (data[0] % 6) {
    case 0:
      Read<core_game::GameConfig>(text);
      break;
    case 1:
      Read<online::AbtestConfig>(text);
      break;
    case 2:
      Read<foundation::HeartConfig>(text);
      break;
    case 3:
      Read<core_game::TileRepo>(text);
      break;
    case 4:
      Read<foundation::PlayerInventoryDataKeyRepo>(text);
      break;
    default: {
      // As the remote configuration's sources hand it over: checked against every registered record.
      static const bool registered = (online::RemoteConfigClassRegistry::RegisterGameClasses(), true);
      (void)registered;
      for (const char* name : {"Features.CoreGame.Script.Model.GameConfig", online::AbtestConfig::kClassName})
        if (auto type = online::RemoteConfigClassRegistry::ResolveConfig(name))
          online::RemoteConfigClassRegistry::Fits(*type, text);
    }
  }
  return 0;
}
