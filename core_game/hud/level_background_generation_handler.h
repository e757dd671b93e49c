#pragma once
#include <map>
#include <memory>
#include <string>

#include "core_game/hud/level_background_generation_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace core_game {

// Puts the backdrop of the current level mode's theme behind everything else under backgroundPlace,
// when the scene is created.
class LevelBackgroundGenerationHandler : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> backgroundPlace;

  // Reads the theme table once; later calls keep what the first one read.
  engine::Task<> Init();
  engine::Task<> SetupLevelBackground();
  // The background key for a theme: its model's, else the default.
  std::string BackgroundKeyFor(const std::string& levelThemeKey) const;

 protected:
  void Awake() override;

 private:
  engine::Task<> InitAndSetup();

  std::map<std::string, std::string> _backgroundKeyCollection;
  std::string _defaultKey;
  std::shared_ptr<LevelBackgroundGenerationConfig> _config;
  bool _initialized = false;
};

}  // namespace core_game
