#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/player_data/game_task_scenario_repo.h"
#include "foundation/player_data/player_data_model.h"
#include "foundation/utils/notification.h"
#include "platform/engine/task.h"

namespace home {

struct GameScenarioRepo;
struct GameTaskRepo;

// The problems of a room catalogue against the scenario and item catalogues, each naming its room and
// step; empty when the catalogue is sound.
std::vector<std::string> CheckRoomCatalogue(const foundation::GameTaskScenarioRepo& rooms,
                                            const GameScenarioRepo& scenarios, const GameTaskRepo& items);

// The story's rooms: sets up the active room on the Decoration page, pays and plays its tasks, and moves
// on to the next room when every task is paid. Made with each main-menu scene.
class GameTaskScenarioManager {
 public:
  static constexpr const char* TaskScenarioConditionName = "TaskScenarioConditionName";
  static constexpr const char* ResetStoryVersionKey = "Reset_Story_Version";

  GameTaskScenarioManager() = default;
  GameTaskScenarioManager(const GameTaskScenarioManager&) = delete;
  GameTaskScenarioManager& operator=(const GameTaskScenarioManager&) = delete;

  engine::Task<> StartTaskScenario();
  void Init();
  void CheckForInitialize();
  void CheckForResetPlayerStory();
  void CheckForNextRoom();
  void FetchSortedScenarioData();
  void FilterScenariosByRoomNumber(int roomNumber);
  void CacheIntoCollection();
  engine::Task<> SetupTaskScenarioTasks();
  void SyncTaskScenarioBackground();
  void InitializeCurrentSceneTasks();
  void AddEnableTaskScenarioButtons();
  bool CheckForResolvedDependencies(const std::vector<foundation::GameTaskScenarioModel>& models,
                                    int index) const;
  engine::Task<> CheckForFirstScenario();
  engine::Task<> CheckForOutroScene();
  std::optional<std::pair<foundation::GameTaskScenarioModel, int>> ReserveLastStackedActiveButtonsModel();
  engine::Task<> PlayTaskScenario(foundation::GameTaskScenarioModel model, int step);

  const foundation::GameTaskScenarioConfig& GameTaskScenarioConfig() const { return _config; }
  float GetRoomProgress() const;
  int GetActiveRoomDoneTaskCount() const;
  int GetActiveRoomAllTaskCount() const;

  // One task plays at a time: a button claims the turn before anything else of its tap.
  bool TryClaimTaskTurn();
  bool IsTaskPlaying() const { return _isTaskPlaying; }
  bool IsChecking() const { return _isChecking; }
  int ActiveRoom() const { return _activeTskSceneRoom; }
  const std::vector<std::pair<std::string, bool>>& TaskIdStates() const { return _taskIdStateCollection; }

  foundation::Notification OnTaskScenarioPlay;
  foundation::Notification OnAfterTaskScenarioPlay;

 private:
  // Still the manager of the current launch: a restart replaces it while its scenario plays.
  bool IsCurrent() const;
  void ShowRewardsAndMoveOn();

  std::shared_ptr<const foundation::GameTaskScenarioRepo> _repo;
  foundation::GameTaskScenarioConfig _config;
  std::vector<foundation::PlayerTaskScenarioData> _allScenarioData;
  int _activeTskSceneRoom = 0;
  // Item id → done, in the order the room's tasks name them.
  std::vector<std::pair<std::string, bool>> _taskIdStateCollection;
  // Step → waiting for its button to claim it, in the order the buttons were made.
  std::vector<std::pair<int, bool>> _taskScenarioIdStateCollection;
  bool _initialized = false;
  bool _isChecking = false;
  bool _isTaskPlaying = false;
};

}  // namespace home
