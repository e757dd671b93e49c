#include "content/devtools/developer_options.h"

#include <optional>

#include "content/core_game/direct_level_generator.h"
#include "platform/engine/prefs.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"

namespace content {
namespace {

constexpr const char* kActiveRoom = "ActiveRoom";

// Scene loads skip the loading screen: a developer wants the scene, not the transition.
void LoadAlone(const char* scene) {
  engine::World::Current().scenes().LoadSceneAsync(scene, engine::LoadSceneMode::Single);
}

}  // namespace

const std::vector<DeveloperOptions::Option>& DeveloperOptions::Options() {
  static const std::vector<Option> options = {
      {"PlayerScore", "PlayerScore"},
      {"PlayerCoin", "PlayerCoin"},
      {"PlayerStar", "PlayerStar"},
      {"PlayerHeart", "PlayerHeart"},
      {"PlayerFirstPowerup", "PlayerCacheFromBarPowerup"},
      {"PlayerSecondPowerup", "PlayerCacheFromGamePowerup"},
      {"PlayerThirdPowerup", "PlayerMagnetPowerup"},
      {"PlayerPlusOnePowerup", "PlayerLastTilePlusPowerup"},
      {kActiveRoom, "ActiveTaskScenarioRoom"},
  };
  return options;
}

const DeveloperOptions::Option* DeveloperOptions::Find(std::string_view name) {
  for (const Option& option : Options())
    if (name == option.name) return &option;
  return nullptr;
}

int DeveloperOptions::Read(const Option& option) {
  return engine::World::Current().prefs().GetInt(option.key, 0);
}

void DeveloperOptions::Write(const Option& option, int value) {
  engine::World::Current().prefs().SetInt(option.key, value);
  if (std::string_view(option.name) == kActiveRoom) LoadAlone("MainMenu");
}

void DeveloperOptions::PlayGame() {
  StartLevelDirectly(std::nullopt);
  LoadAlone("CoreGame");
}

}  // namespace content
