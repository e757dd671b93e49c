/*
 * Chooses which of an item's two pictures the Decoration page shows and plays the change from the
 * first to the second. Both public show calls go through Show, which looks the item up in the
 * catalogue, records whether it is shown unrestored and hands the picture to the task player.
 * CompleteTask depends on that record: it acts only on an item that an earlier ShowInCompletedTask
 * put there. The catalogue is loaded on first use.
 */
#include "home/tasks/game_task_manager.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_manager.h"
#include "home/tasks/story_services.h"
#include "home/tasks/task_player.h"
#include "platform/engine/assets.h"
#include "platform/engine/task_combinators.h"
#include "platform/engine/world.h"

namespace home {

void GameTaskManager::Init() {
  _repo = engine::World::Current().assets().Load<GameTaskRepo>("GameTaskRepo");
  _initialized = true;
}

void GameTaskManager::CheckForInitiation() {
  if (!_initialized) Init();
}

bool GameTaskManager::IsShownInComplete(const std::string& taskId) const {
  return std::find(_inCompleteTaskIds.begin(), _inCompleteTaskIds.end(), taskId) != _inCompleteTaskIds.end();
}

engine::Task<> GameTaskManager::Show(std::string taskId, float duration, bool complete) {
  CheckForInitiation();
  // An unknown id throws here, before the record of shown items changes.
  const GameTaskConfig& config = _repo->TaskConfigs.at(taskId);
  const std::string& own = complete ? config.CompleteStateKey : config.InCompleteStateKey;
  const std::string& key = own.empty() ? _repo->defaultTaskTextureKey : own;
  auto picture = engine::World::Current().assets().Load<engine::Texture>(key);
  engine::Ref<TaskPlayer> player = StoryServices::Storage().taskPlayer;
  if (!player) throw std::logic_error("the Decoration page has no task player");
  // Recorded before the fade, so that a restoration asked for meanwhile finds the look it replaces.
  if (!complete && !IsShownInComplete(taskId)) _inCompleteTaskIds.push_back(taskId);
  if (complete) std::erase(_inCompleteTaskIds, taskId);
  co_await player->ShowTaskItem(taskId, picture, config.TaskPosition, duration, config.sortOrder);
}

engine::Task<> GameTaskManager::ShowInCompletedTask(std::string taskId, float duration) {
  co_await Show(std::move(taskId), duration, false);
}

engine::Task<> GameTaskManager::ShowCompletedTask(std::string taskId, float duration) {
  co_await Show(std::move(taskId), duration, true);
}

engine::Task<> GameTaskManager::CompleteTask(std::string taskId) {
  if (!IsShownInComplete(taskId)) co_return;
  CheckForInitiation();
  // A copy, so the values used after the waits below do not hang on the catalogue, which Init can
  // replace.
  const GameTaskConfig config = _repo->TaskConfigs.at(taskId);
  const float p = config.progressDuration;
  // Taken at once, so that a second call meanwhile finds nothing left to restore.
  std::erase(_inCompleteTaskIds, taskId);
  // Spawned rather than awaited: sound and effects run alongside the cross-fade. With a
  // progressDuration of 1, the old look gets 0.5 to clear and the new one 0.5 to appear, followed
  // by the fixed delay of 0.5.
  engine::Spawn(StoryServices::Storage().taskPlayer, PlayTaskEffects(config));
  if (TaskPlayer* player = StoryServices::Storage().taskPlayer.Get())
    co_await player->ClearTaskItem(taskId, p * 0.5f);
  co_await ShowCompletedTask(taskId, p * 0.5f);
  co_await engine::Delay(0.5f);
}

engine::Task<> GameTaskManager::PlayTaskEffects(GameTaskConfig config) {
  const TaskEffectModel& effects = config.TaskEffectModel;
  if (effects.HasSfx())
    if (auto sounds = foundation::FoundationServices::SoundManager())
      engine::Spawn(sounds->PlaySfx(effects.sfx));
  engine::Ref<TaskPlayer> player = StoryServices::Storage().taskPlayer;
  if (!player) co_return;
  // The shows are gathered first and awaited together, so this ends when the longest does.
  std::vector<engine::Task<>> shows;
  for (const TaskVisualEffectModel& e : effects.visualEffects)
    shows.push_back(player->ShowVisualEffect(e.EffectName, config.TaskPosition, e.effectArea.minSize,
                                             e.effectArea.maxSize, e.duration, e.isLooped));
  co_await engine::WhenAll(std::move(shows));
}

}  // namespace home
