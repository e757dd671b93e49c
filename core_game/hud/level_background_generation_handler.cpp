#include "core_game/hud/level_background_generation_handler.h"

#include "core_game/level_modes/i_level_generator.h"
#include "core_game/services/core_game_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace core_game {

void LevelBackgroundGenerationHandler::Awake() {
  engine::Spawn(this, InitAndSetup());
}

engine::Task<> LevelBackgroundGenerationHandler::InitAndSetup() {
  co_await Init();
  co_await SetupLevelBackground();
}

engine::Task<> LevelBackgroundGenerationHandler::Init() {
  if (_initialized) co_return;
  engine::Assets& assets = engine::World::Current().assets();
  _config =
      co_await assets.LoadAsync<LevelBackgroundGenerationConfig>(LevelBackgroundGenerationConfig::ConfigKey);
  // A later model of the same theme wins, as a designer editing the list from the bottom expects.
  for (const auto& model : _config->Models)
    _backgroundKeyCollection[model.LevelThemeKey] = model.BackgroundKey;
  _defaultKey = _config->DefaultKey;
  assets.Release(_config);
  _config.reset();
  _initialized = true;
}

std::string LevelBackgroundGenerationHandler::BackgroundKeyFor(const std::string& levelThemeKey) const {
  auto it = _backgroundKeyCollection.find(levelThemeKey);
  return it != _backgroundKeyCollection.end() ? it->second : _defaultKey;
}

engine::Task<> LevelBackgroundGenerationHandler::SetupLevelBackground() {
  const auto& mode = CoreGameServices::CurrentLevelGenerator();
  const std::string key = BackgroundKeyFor(mode ? mode->LevelThemeKey() : std::string());
  engine::RectTransform* place = backgroundPlace.Get();
  if (!place) co_return;
  // Templates are code, so building one never waits; it is still one step of this flow.
  engine::GameObject* background = engine::Instantiate(key, &place->gameObject());
  background->transform().SetAsFirstSibling();
}

}  // namespace core_game
