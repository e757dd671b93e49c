#pragma once
#include <string>
#include <vector>

#include "foundation/utils/json_serialization_utility.h"

namespace foundation {

// One task of a room. The story (home screen) owns the rest of a task's data; the player data needs
// only how many tasks each room has.
struct GameTaskScenarioModel {
  int Cost = 1;
  std::string IconKey;
};
KASHI_JSON_RECORD(GameTaskScenarioModel, Cost, IconKey)

// One room of the story.
struct GameTaskScenarioConfig {
  std::string roomName;
  std::string roomBackgroundKey;
  std::string startScenarioId;
  std::string finishScenarioId;
  // A task's step number is its index here.
  std::vector<GameTaskScenarioModel> taskScenarioModels;
};
KASHI_JSON_RECORD(GameTaskScenarioConfig, roomName, roomBackgroundKey, startScenarioId, finishScenarioId,
                  taskScenarioModels)

// The room catalogue (configuration asset "GameTaskScenarioRepo"); a room's number is its index.
struct GameTaskScenarioRepo {
  bool hasToResetStoryByVersion = false;
  std::vector<GameTaskScenarioConfig> TaskScenarioConfigs;
};
KASHI_JSON_RECORD(GameTaskScenarioRepo, hasToResetStoryByVersion, TaskScenarioConfigs)

}  // namespace foundation
