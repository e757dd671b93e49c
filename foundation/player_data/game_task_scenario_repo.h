#pragma once
#include <string>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "foundation/utils/json_serialization_utility.h"
#include "platform/engine/math.h"

namespace foundation {

enum class StoryProgressionActType { Scenario = 0, Task = 1 };

// One act of a task: a dialogue scenario id, or a decoration item id.
struct TaskScenarioKeyPairData {
  StoryProgressionActType ActType = StoryProgressionActType::Scenario;
  std::string Id;
};
KASHI_JSON_RECORD(TaskScenarioKeyPairData, ActType, Id)

// One task of a room.
struct GameTaskScenarioModel {
  // Stars; at least 1, since a paid cost of 0 reads as not done.
  int Cost = 1;
  std::string IconKey;
  // The button's place in a 1080 × 1920 reference frame.
  engine::Vec2 TaskScenarioButtonPos;
  // Step numbers of the same room that must be done before this task is offered.
  std::vector<int> dependentTaskScenarioNumbers;
  std::vector<TaskScenarioKeyPairData> ActsPairDatas;
};
void from_json(const nlohmann::json& j, GameTaskScenarioModel& v);

// One room of the story.
struct GameTaskScenarioConfig {
  std::string roomName;
  std::string roomBackgroundKey;
  std::string startScenarioId;
  std::string finishScenarioId;
  std::vector<ClaimRewardModel> rewards;
  // A task's step number is its index here.
  std::vector<GameTaskScenarioModel> taskScenarioModels;
};
KASHI_JSON_RECORD(GameTaskScenarioConfig, roomName, roomBackgroundKey, startScenarioId, finishScenarioId,
                  rewards, taskScenarioModels)

// The room catalogue (configuration asset "GameTaskScenarioRepo"); a room's number is its index.
struct GameTaskScenarioRepo {
  bool hasToResetStoryByVersion = false;
  std::vector<GameTaskScenarioConfig> TaskScenarioConfigs;
};
KASHI_JSON_RECORD(GameTaskScenarioRepo, hasToResetStoryByVersion, TaskScenarioConfigs)

}  // namespace foundation
