#include "content/devtools/developer_options.h"

#include <limits>
#include <optional>

#include "content/core_game/direct_level_generator.h"
#include "foundation/utils/number_parsing.h"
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

std::optional<int> DeveloperOptions::ParseValue(std::string_view typed) {
  std::string latin;
  for (size_t i = 0; i < typed.size(); ++i) {
    const unsigned char lead = typed[i];
    // Persian digits are U+06F0..U+06F9 (DB B0..B9), Arabic-Indic ones U+0660..U+0669 (D9 A0..A9).
    if ((lead == 0xDB || lead == 0xD9) && i + 1 < typed.size()) {
      const unsigned char next = typed[i + 1];
      const unsigned char zero = lead == 0xDB ? 0xB0 : 0xA0;
      if (next >= zero && next <= zero + 9) {
        latin += static_cast<char>('0' + (next - zero));
        ++i;
        continue;
      }
    }
    latin += static_cast<char>(lead);
  }
  const std::optional<int64_t> value = foundation::TryParseInt64(latin);
  if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*value);
}

void DeveloperOptions::PlayGame() {
  StartLevelDirectly(std::nullopt);
  LoadAlone("CoreGame");
}

}  // namespace content
