#pragma once
#include <map>
#include <string>
#include <vector>

#include "foundation/effects/visual_effect_name.h"
#include "foundation/sound/sound_type.h"
#include "foundation/utils/json_serialization_utility.h"
#include "platform/engine/math.h"

namespace home {

// The range of a restoration effect's particle start size.
struct EffectSize {
  float minSize = 0;
  float maxSize = 0;
};
KASHI_JSON_RECORD(EffectSize, minSize, maxSize)

struct TaskVisualEffectModel {
  foundation::VisualEffectName EffectName = foundation::VisualEffectName::Explode;
  EffectSize effectArea;
  bool isLooped = false;
  // How long the effect stays before it is stopped.
  float duration = 0;
};
KASHI_JSON_RECORD(TaskVisualEffectModel, EffectName, effectArea, isLooped, duration)

// What plays when an item is restored.
struct TaskEffectModel {
  bool hasSfx = false;
  foundation::SoundType sfx = foundation::SoundType::TileClick;
  std::vector<TaskVisualEffectModel> visualEffects;
  bool HasSfx() const { return hasSfx; }
};
KASHI_JSON_RECORD(TaskEffectModel, hasSfx, sfx, visualEffects)

// One decoration item: its two looks and where it stands on the decoration canvas.
struct GameTaskConfig {
  // Blank: the catalogue's default picture.
  std::string InCompleteStateKey;
  std::string CompleteStateKey;
  // The restoration cross-fade; each half takes half of it.
  float progressDuration = 0;
  engine::Vec3 TaskPosition;
  home::TaskEffectModel TaskEffectModel;
  // Lower is drawn behind.
  int sortOrder = 0;
};

// Asset "GameTaskRepo": item id → item.
struct GameTaskRepo {
  std::string defaultTaskTextureKey = "Transparent";
  std::map<std::string, GameTaskConfig> TaskConfigs;
};

void from_json(const nlohmann::json& j, GameTaskConfig& v);
void from_json(const nlohmann::json& j, GameTaskRepo& v);

}  // namespace home
