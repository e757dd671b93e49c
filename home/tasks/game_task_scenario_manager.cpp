/*
 * Runs the story of the active room, from its opening scenario to its reward. Init checks the
 * catalogue, settles which room is active and works out the items to show; StartTaskScenario then
 * dresses the page, makes buttons for the open steps and plays the intro if it is still due.
 * PlayTaskScenario pays for a step, plays its acts and offers what it opened, until the last
 * payment leads to the outro. Progress lives in the data manager, where a non-zero cost marks a
 * step as paid. The manager keeps its room number after Init, so a new room needs a new manager.
 */
#include "home/tasks/game_task_scenario_manager.h"

#include <algorithm>
#include <functional>
#include <set>

#include "foundation/loading/loading_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_manager.h"
#include "home/counters/player_home_data_updater.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/scenario/game_scenario_config.h"
#include "home/scenario/game_scenario_manager.h"
#include "home/services/home_services.h"
#include "home/tasks/game_task_config.h"
#include "home/tasks/game_task_manager.h"
#include "home/tasks/game_task_scenario_player.h"
#include "home/tasks/story_services.h"
#include "online/analytics/analytics_wrapper.h"
#include "online/analytics/fire_base_analytics_service.h"
#include "online/analytics/game_analytics_service.h"
#include "online/services/online_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/services/app_info/app_info.h"

namespace home {
namespace {

using foundation::FoundationServices;
using foundation::StoryProgressionActType;

foundation::DataManager& Data() {
  auto& data = *FoundationServices::DataManager();
  data.Initialize();
  return data;
}

void SendToBoth(const std::string& name) {
  if (auto& analytics = online::OnlineServices::AnalyticsWrapper()) {
    analytics->SendEvent<online::GameAnalyticsService>(name);
    analytics->SendEvent<online::FireBaseAnalyticsService>(name);
  }
}

// Takes the list by value: the copy is changed, then stored whole. Short lists grow with false, so
// setting room 2 in an empty list stores {false, false, true}. A negative room stores nothing.
void SetFlag(std::vector<bool> flags, int room, bool value, bool intro) {
  if (room < 0) return;
  if (static_cast<int>(flags.size()) <= room) flags.resize(static_cast<size_t>(room) + 1, false);
  flags[static_cast<size_t>(room)] = value;
  if (intro)
    Data().SetTaskScenarioIntroScenarios(flags);
  else
    Data().SetTaskScenarioOutroScenarios(flags);
}

bool Flag(const std::vector<bool>& flags, int room) {
  return room >= 0 && room < static_cast<int>(flags.size()) && flags[static_cast<size_t>(room)];
}

engine::Task<> PlaySfx(foundation::SoundType type) {
  if (auto sounds = FoundationServices::SoundManager()) co_await sounds->PlaySfx(type);
}

// The id is held by reference across the wait, so callers must await this with a string that
// outlives it, as those here do with _config and the act list.
engine::Task<> PlayScenario(const std::string& id) {
  if (auto scenarios = StoryServices::GameScenarioManager()) co_await scenarios->PlayScenario(id);
}

engine::Task<> ReloadMainMenu() {
  if (auto loading = FoundationServices::LoadingManager())
    co_await loading->LoadSceneAsync(foundation::SceneType::MainMenu, false, 0, 0);
}

}  // namespace

// Gathers problems instead of stopping at the first. Init logs them and carries on with the same
// catalogue, so the code that plays a room still has to cope with them.
std::vector<std::string> CheckRoomCatalogue(const foundation::GameTaskScenarioRepo& rooms,
                                            const GameScenarioRepo& scenarios, const GameTaskRepo& items) {
  std::vector<std::string> problems;
  auto hasScenario = [&](const std::string& id) { return scenarios.ScenarioStepCollection.count(id) != 0; };
  for (size_t r = 0; r < rooms.TaskScenarioConfigs.size(); ++r) {
    const auto& room = rooms.TaskScenarioConfigs[r];
    const std::string where = "room " + std::to_string(r);
    for (const std::string& id : {room.startScenarioId, room.finishScenarioId})
      if (!hasScenario(id)) problems.push_back(where + ": no scenario \"" + id + "\"");
    const int count = static_cast<int>(room.taskScenarioModels.size());
    for (int s = 0; s < count; ++s) {
      const auto& task = room.taskScenarioModels[static_cast<size_t>(s)];
      const std::string at = where + " step " + std::to_string(s);
      // The paid cost doubles as the done mark, so a step paid with 0 would still read as unpaid:
      // its dependents would stay closed and the room would not finish.
      if (task.Cost < 1) problems.push_back(at + ": cost " + std::to_string(task.Cost) + " is below 1");
      // Steps number from 0 within their room: in a room of 4, a dependency on 4, on -1 or on the
      // step itself is reported.
      for (int d : task.dependentTaskScenarioNumbers)
        if (d < 0 || d >= count || d == s)
          problems.push_back(at + ": depends on step " + std::to_string(d) + " outside the room");
      for (const auto& act : task.ActsPairDatas) {
        if (act.ActType == StoryProgressionActType::Scenario) {
          if (!hasScenario(act.Id)) problems.push_back(at + ": no scenario \"" + act.Id + "\"");
        } else if (act.ActType == StoryProgressionActType::Task) {
          if (!items.TaskConfigs.count(act.Id))
            problems.push_back(at + ": no decoration item \"" + act.Id + "\"");
        } else {
          problems.push_back(at + ": act type " + std::to_string(static_cast<int>(act.ActType)) +
                             " is neither Scenario nor Task");
        }
      }
    }
    // A cycle leaves its steps never offered: walk the dependencies depth first.
    std::vector<int> state(static_cast<size_t>(count), 0);  // 0 new, 1 on the path, 2 done
    // Holds the step whose dependency closes a loop, not each member of it. If 0 depends on 1 and
    // 1 on 0, visiting 0 leads to 1, which finds 0 still on the path, so step 1 is reported.
    std::set<int> inCycle;
    std::function<void(int)> visit = [&](int s) {
      state[static_cast<size_t>(s)] = 1;
      for (int d : room.taskScenarioModels[static_cast<size_t>(s)].dependentTaskScenarioNumbers) {
        if (d < 0 || d >= count || d == s) continue;
        if (state[static_cast<size_t>(d)] == 1) inCycle.insert(s);
        if (state[static_cast<size_t>(d)] == 0) visit(d);
      }
      state[static_cast<size_t>(s)] = 2;
    };
    for (int s = 0; s < count; ++s)
      if (state[static_cast<size_t>(s)] == 0) visit(s);
    for (int s : inCycle)
      problems.push_back(where + " step " + std::to_string(s) + ": its dependencies form a cycle");
  }
  return problems;
}

// The order matters: the reset may put the saved room back to 0, CheckForNextRoom then reads that
// number, and the item data is filtered by the room it settles on. A room number outside the
// catalogue leaves _config at its defaults.
void GameTaskScenarioManager::Init() {
  auto& assets = engine::World::Current().assets();
  _repo = assets.Load<foundation::GameTaskScenarioRepo>("GameTaskScenarioRepo");
  // Designer data gone wrong shows here, by room and step, rather than as a room that never ends.
  for (const std::string& problem : CheckRoomCatalogue(*_repo, *assets.Load<GameScenarioRepo>("ScenarioRepo"),
                                                       *assets.Load<GameTaskRepo>("GameTaskRepo")))
    engine::Debug::LogError("GameTaskScenarioRepo: " + problem);
  Data();
  CheckForResetPlayerStory();
  CheckForNextRoom();
  FetchSortedScenarioData();
  if (_activeTskSceneRoom >= 0 && _activeTskSceneRoom < static_cast<int>(_repo->TaskScenarioConfigs.size()))
    _config = _repo->TaskScenarioConfigs[static_cast<size_t>(_activeTskSceneRoom)];
  _initialized = true;
}

void GameTaskScenarioManager::CheckForInitialize() {
  if (!_initialized) Init();
}

// The marker key carries the app version, so the refund happens once for each version that runs
// with the catalogue's switch on.
void GameTaskScenarioManager::CheckForResetPlayerStory() {
  if (!_repo->hasToResetStoryByVersion) return;
  const std::string marker = std::string(ResetStoryVersionKey) + platform::AppInfo::Version();
  if (foundation::PrefManager::LoadBool(marker, false)) return;
  foundation::DataManager& data = Data();
  // One commit: the refund, the cleared progress and the marker land together, so a kill never
  // refunds twice nor leaves the marker without the refund.
  foundation::PrefManager::Transaction reset;
  // Summed before the records are cleared. Paid costs of 2, 3 and 1 on a balance of 4 make it 10.
  int spent = 0;
  for (const auto& record : data.PlayerTaskScenarios()) spent += record.paidCost;
  data.SetPlayerStar(data.PlayerStar() + spent);
  data.ClearPlayerTaskScenarioAllData();
  data.SetActiveScenarioRoomNumber(0);
  foundation::PrefManager::SaveBool(marker, true);
}

// Covers a finished room whose saved number was not moved on. With 5 rooms, a finished room 2
// becomes 3, while a finished room 4 stays, having no successor.
void GameTaskScenarioManager::CheckForNextRoom() {
  foundation::DataManager& data = Data();
  _activeTskSceneRoom = data.ActiveScenarioRoomNumber();
  if (Flag(data.TaskScenarioOutroScenarios(), _activeTskSceneRoom) &&
      _activeTskSceneRoom + 1 < static_cast<int>(_repo->TaskScenarioConfigs.size())) {
    data.SetActiveScenarioRoomNumber(_activeTskSceneRoom + 1);
    _activeTskSceneRoom += 1;
  }
}

// Needs _activeTskSceneRoom settled first. Sorting by step lets CacheIntoCollection meet lower
// steps first, which decides the state of an item named twice.
void GameTaskScenarioManager::FetchSortedScenarioData() {
  _allScenarioData = Data().PlayerTaskScenarios();
  std::stable_sort(_allScenarioData.begin(), _allScenarioData.end(), [](const auto& a, const auto& b) {
    return a.roomNumber != b.roomNumber ? a.roomNumber < b.roomNumber : a.stepNumber < b.stepNumber;
  });
  FilterScenariosByRoomNumber(_activeTskSceneRoom);
  CacheIntoCollection();
}

void GameTaskScenarioManager::FilterScenariosByRoomNumber(int roomNumber) {
  std::erase_if(_allScenarioData, [roomNumber](const auto& r) { return r.roomNumber != roomNumber; });
}

void GameTaskScenarioManager::CacheIntoCollection() {
  if (_activeTskSceneRoom < 0 || _activeTskSceneRoom >= static_cast<int>(_repo->TaskScenarioConfigs.size()))
    return;
  const auto& tasks = _repo->TaskScenarioConfigs[static_cast<size_t>(_activeTskSceneRoom)].taskScenarioModels;
  for (const auto& record : _allScenarioData) {
    if (record.stepNumber < 0 || record.stepNumber >= static_cast<int>(tasks.size())) continue;
    for (const auto& act : tasks[static_cast<size_t>(record.stepNumber)].ActsPairDatas) {
      if (act.ActType != StoryProgressionActType::Task) continue;
      const bool known = std::any_of(_taskIdStateCollection.begin(), _taskIdStateCollection.end(),
                                     [&](const auto& e) { return e.first == act.Id; });
      // The first record naming an item wins: if paid step 1 and unpaid step 4 both name it, it is
      // shown as done. Items whose steps have no record are not added, and so not shown at setup.
      if (!known) _taskIdStateCollection.emplace_back(act.Id, record.paidCost != 0);
    }
  }
}

engine::Task<> GameTaskScenarioManager::StartTaskScenario() {
  CheckForInitialize();
  co_await SetupTaskScenarioTasks();
}

engine::Task<> GameTaskScenarioManager::SetupTaskScenarioTasks() {
  // The queue keeps the first condition under a name, and each main menu makes its own manager: the
  // condition asks whichever manager is current.
  FoundationServices::PopupManager()->AddShowCondition(TaskScenarioConditionName, [] {
    const auto& manager = StoryServices::Storage().gameTaskScenarioManager;
    return manager && manager->IsChecking();
  });
  // Cleared however the check ends: leaving the menu mid-check cancels it.
  struct CheckDone {
    bool& flag;
    ~CheckDone() { flag = false; }
  } done{_isChecking};
  _isChecking = true;
  SyncTaskScenarioBackground();
  InitializeCurrentSceneTasks();
  AddEnableTaskScenarioButtons();
  // The intro comes before the outro check, so a room paid in full but not yet finished ends here
  // the next time the menu is made.
  co_await CheckForFirstScenario();
  co_await CheckForOutroScene();
}

void GameTaskScenarioManager::SyncTaskScenarioBackground() {
  GameTaskScenarioPlayer* player = StoryServices::Storage().gameTaskScenarioPlayer.Get();
  if (!player || _config.roomBackgroundKey.empty()) return;
  player->ChangeBackground(
      engine::World::Current().assets().Load<engine::Texture>(_config.roomBackgroundKey));
}

void GameTaskScenarioManager::InitializeCurrentSceneTasks() {
  auto items = StoryServices::Storage().gameTaskManager;
  engine::Ref<GameTaskScenarioPlayer> owner = StoryServices::Storage().gameTaskScenarioPlayer;
  if (!items || !owner) return;
  // Duration 0 asks for no fade. This also registers unpaid items as unrestored, which
  // CompleteTask requires before it restores them.
  for (const auto& [id, done] : _taskIdStateCollection)
    engine::Spawn(owner, done ? items->ShowCompletedTask(id, 0) : items->ShowInCompletedTask(id, 0));
}

// Called at setup and again after each paid task, since a payment can open further steps. With
// step 2 depending on 0 and 1, paying 0 alone gives it no button; paying 1 as well does.
void GameTaskScenarioManager::AddEnableTaskScenarioButtons() {
  GameTaskScenarioPlayer* player = StoryServices::Storage().gameTaskScenarioPlayer.Get();
  foundation::DataManager& data = Data();
  const auto& tasks = _config.taskScenarioModels;
  for (int step = 0; step < static_cast<int>(tasks.size()); ++step) {
    if (data.GetPlayerTaskScenarioData(_activeTskSceneRoom, step) != 0) continue;
    if (!CheckForResolvedDependencies(tasks, step)) continue;
    // Entries are kept after their button claims them, so a step gets at most one button in this
    // manager's life.
    const bool made =
        std::any_of(_taskScenarioIdStateCollection.begin(), _taskScenarioIdStateCollection.end(),
                    [step](const auto& e) { return e.first == step; });
    if (made) continue;
    // Queued before the button is made, so that the step is there when the button asks for one.
    _taskScenarioIdStateCollection.emplace_back(step, true);
    if (player) player->AddBaseTaskScenarioButton();
  }
}

bool GameTaskScenarioManager::CheckForResolvedDependencies(
    const std::vector<foundation::GameTaskScenarioModel>& models, int index) const {
  const auto& dependencies = models[static_cast<size_t>(index)].dependentTaskScenarioNumbers;
  foundation::DataManager& data = Data();
  return std::all_of(dependencies.begin(), dependencies.end(), [&](int step) {
    return data.GetPlayerTaskScenarioData(_activeTskSceneRoom, step) != 0;
  });
}

// Buttons are made without a step number and fetch one here. The earliest waiting entry is handed
// out: with step 0 claimed and 2 and 3 waiting, the result is step 2. Empty when nothing waits.
std::optional<std::pair<foundation::GameTaskScenarioModel, int>>
GameTaskScenarioManager::ReserveLastStackedActiveButtonsModel() {
  for (auto& [step, waiting] : _taskScenarioIdStateCollection) {
    if (!waiting) continue;
    waiting = false;
    return std::make_pair(_config.taskScenarioModels[static_cast<size_t>(step)], step);
  }
  return std::nullopt;
}

bool GameTaskScenarioManager::IsCurrent() const {
  return StoryServices::Storage().gameTaskScenarioManager.get() == this;
}

// The intro flag is saved after the scenario has played, so one cut short plays again next time.
engine::Task<> GameTaskScenarioManager::CheckForFirstScenario() {
  if (Flag(Data().TaskScenarioIntroScenarios(), _activeTskSceneRoom)) co_return;
  auto menu = HomeServices::MainMenuManager();
  if (menu) co_await menu->MainMenuFadeOut();
  if (menu) menu->SetMenuPage(MenuType::Decoration, 0);
  co_await PlayScenario(_config.startScenarioId);
  // The scenario may outlast this manager's turn; a replaced one must not write progress into the
  // launch that followed.
  if (!IsCurrent()) co_return;
  SetFlag(Data().TaskScenarioIntroScenarios(), _activeTskSceneRoom, true, true);
  if (menu) co_await menu->MainMenuFadeIn();
}

// Three ends: an already finished room moves on, or stays if it is the last; a room with an unpaid
// step returns; otherwise the finish scenario plays and the rewards follow. A room with no steps
// counts as fully paid.
engine::Task<> GameTaskScenarioManager::CheckForOutroScene() {
  foundation::DataManager& data = Data();
  const int roomCount = static_cast<int>(_repo->TaskScenarioConfigs.size());
  if (Flag(data.TaskScenarioOutroScenarios(), _activeTskSceneRoom)) {
    if (data.ActiveScenarioRoomNumber() < roomCount - 1) {
      data.SetActiveScenarioRoomNumber(data.ActiveScenarioRoomNumber() + 1);
      engine::Spawn(PlaySfx(foundation::SoundType::DecorNewRoom));
      engine::Spawn(ReloadMainMenu());
    }
    co_return;
  }
  for (int step = 0; step < static_cast<int>(_config.taskScenarioModels.size()); ++step)
    if (data.GetPlayerTaskScenarioData(_activeTskSceneRoom, step) == 0) co_return;
  co_await PlayScenario(_config.finishScenarioId);
  if (!IsCurrent()) co_return;
  ShowRewardsAndMoveOn();
}

// The saved room number moves on here while _activeTskSceneRoom keeps naming the finished room;
// the reload on closing the popup brings in the new one.
void GameTaskScenarioManager::ShowRewardsAndMoveOn() {
  foundation::DataManager& data = Data();
  const int roomCount = static_cast<int>(_repo->TaskScenarioConfigs.size());
  auto* popup = dynamic_cast<foundation::ClaimRewardPopup*>(
      FoundationServices::PopupManager()->ShowPopup(foundation::ClaimRewardPopup::PopupKey));
  // Read before the move, so the event below names the room just finished: finishing room 2 of 5
  // stores 3 and sends Scn_Finish2.
  const int finished = data.ActiveScenarioRoomNumber();
  {
    // The outro flag, the rewards and the move to the next room are one commit: a kill leaves the room
    // to be finished again, or finished and paid, never finished and unpaid.
    foundation::PrefManager::Transaction finish;
    SetFlag(data.TaskScenarioOutroScenarios(), _activeTskSceneRoom, true, false);
    if (popup) popup->ClaimReward(_config.rewards, foundation::RewardContext::Home);
    if (finished < roomCount - 1) data.SetActiveScenarioRoomNumber(finished + 1);
  }
  SendToBoth("Scn_Finish" + std::to_string(finished));
  if (popup)
    popup->OnClose = [] {
      engine::Spawn([]() -> engine::Task<> {
        if (PlayerHomeDataUpdater* updater = HomeServices::PlayerHomeDataUpdater().Get())
          co_await updater->UpdateWithRecentCoreChanges();
        co_await ReloadMainMenu();
      }());
    };
  FoundationServices::PopupManager()->RemoveShowCondition(TaskScenarioConditionName);
}

// Test and claim happen with no wait between them, so a second tap gets false. PlayTaskScenario
// gives the turn back at its end, so a caller that wins it has to go on to play the task.
bool GameTaskScenarioManager::TryClaimTaskTurn() {
  if (_isTaskPlaying) return false;
  _isTaskPlaying = true;
  return true;
}

// Payment comes before the acts, so an interruption midway leaves the step paid. The caller must
// have made sure the stars cover Cost: 5 stars and a cost of 3 leave 2.
engine::Task<> GameTaskScenarioManager::PlayTaskScenario(foundation::GameTaskScenarioModel model, int step) {
  _isTaskPlaying = true;
  foundation::DataManager& data = Data();
  if (data.BackUpManager) engine::Spawn(data.BackUpManager->BackupAllLocalData());
  // Listeners run before the payment and still see the old star balance.
  OnTaskScenarioPlay.Invoke();
  {
    // The stars and the task's progress are one change the player sees.
    foundation::PrefManager::Transaction pay;
    data.SetPlayerStar(data.PlayerStar() - model.Cost);
    data.SetPlayerTaskScenarioData(_activeTskSceneRoom, step, model.Cost);
  }
  auto items = StoryServices::Storage().gameTaskManager;
  for (const auto& act : model.ActsPairDatas) {
    if (act.ActType == StoryProgressionActType::Scenario) {
      co_await PlayScenario(act.Id);
    } else if (act.ActType == StoryProgressionActType::Task) {
      if (items) co_await items->CompleteTask(act.Id);
      co_await PlaySfx(foundation::SoundType::DecorSetColor);
    } else {
      // The task is already paid: the rest of it still plays, and the paging is unlocked at its end.
      engine::Debug::LogWarning("room " + std::to_string(_activeTskSceneRoom) + " step " +
                                std::to_string(step) + ": an act of type " +
                                std::to_string(static_cast<int>(act.ActType)) + " is skipped");
    }
  }
  AddEnableTaskScenarioButtons();
  // Awaited while the turn is still held, so no button can claim another task during the finish
  // scenario.
  co_await CheckForOutroScene();
  if (auto menu = HomeServices::MainMenuManager()) menu->ChangeMenuTabLockState(false);
  _isTaskPlaying = false;
  OnAfterTaskScenarioPlay.Invoke();
  SendToBoth("Scn_CompleteTask_" + std::to_string(Data().ActiveScenarioRoomNumber()));
}

int GameTaskScenarioManager::GetActiveRoomAllTaskCount() const {
  if (!_repo || _activeTskSceneRoom < 0 ||
      _activeTskSceneRoom >= static_cast<int>(_repo->TaskScenarioConfigs.size()))
    return 0;
  return static_cast<int>(
      _repo->TaskScenarioConfigs[static_cast<size_t>(_activeTskSceneRoom)].taskScenarioModels.size());
}

int GameTaskScenarioManager::GetActiveRoomDoneTaskCount() const {
  int done = 0;
  for (int step = 0; step < GetActiveRoomAllTaskCount(); ++step)
    if (Data().GetPlayerTaskScenarioData(_activeTskSceneRoom, step) != 0) ++done;
  return done;
}

// From 0 to 1: 3 paid steps of 4 give 0.75. A room without steps, or a call before Init, gives 0
// rather than a division by zero.
float GameTaskScenarioManager::GetRoomProgress() const {
  const int all = GetActiveRoomAllTaskCount();
  return all == 0 ? 0.f : static_cast<float>(GetActiveRoomDoneTaskCount()) / static_cast<float>(all);
}

}  // namespace home
