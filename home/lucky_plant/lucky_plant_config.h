#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "foundation/utils/json_serialization_utility.h"
#include "online/remote_config/i_remote_config.h"

namespace home {

// One milestone of the lucky-plant track: the points that fill it and what it pays.
struct LuckyPlantModel {
  int cost = 0;
  std::vector<foundation::ClaimRewardModel> rewards;
};
KASHI_JSON_RECORD(LuckyPlantModel, cost, rewards)

// The lucky-plant track (remote configuration "LuckyPlantConfig"; built-in asset of the same name): a
// cycle of `eventDurationInSeconds` over `steps`, which repeat.
struct LuckyPlantConfig : online::IRemoteConfig {
  static constexpr const char* Key = "LuckyPlantConfig";
  static constexpr const char* ClassName = "Features.LuckyPlant.Script.Model.LuckyPlantConfig";

  int64_t eventDurationInSeconds = 0;
  std::vector<LuckyPlantModel> steps;

  // A track the game can play: at least one step, every step costs at least one point, and the
  // cycle lasts. Anything else would claim forever or index past the steps.
  bool IsPlayable() const;

  // Configuration export for tools; the game itself never calls these.
  std::string ExportConfig() const;
  // ExportConfig's text written once more as a JSON string literal, for pasting into a console.
  std::string ExportEscapedConfig() const;
  void ImportConfig(const std::string&) {}

  // The track that the home HUD, its popup and the cycle timer all play: the remote, cached or
  // built-in configuration, and the built-in one (with a warning) when that is not playable.
  static std::shared_ptr<const LuckyPlantConfig> Get();
};
KASHI_JSON_RECORD(LuckyPlantConfig, eventDurationInSeconds, steps)

// The player's place on the track. Both keys are written straight to the preferences store, outside
// the key registry, so they stay out of the cloud copy.
class LuckyPlantProgress {
 public:
  static constexpr const char* ActiveStepKey = "LuckyPlantActiveStep";
  static constexpr const char* PointsKey = "PlayerLuckyPlantNumber";

  // The stored step, or 0 when it is absent or lies outside the `stepCount` steps.
  static int ActiveStep(int stepCount);
  static bool HasActiveStep();
  // The stored points, never below 0.
  static int Points();
  static void SetActiveStep(int step);
  static void SetPoints(int points);
};

}  // namespace home
