#pragma once
#include <memory>
#include <string>
#include <vector>

#include "home/tasks/game_task_config.h"
#include "platform/engine/task.h"

namespace home {

// Picks each decoration item's look and restores items. Made with each main-menu scene.
class GameTaskManager {
 public:
  GameTaskManager() = default;
  GameTaskManager(const GameTaskManager&) = delete;
  GameTaskManager& operator=(const GameTaskManager&) = delete;

  void Init();
  void CheckForInitiation();
  engine::Task<> ShowInCompletedTask(std::string taskId, float duration);
  engine::Task<> ShowCompletedTask(std::string taskId, float duration);
  // Restores an item shown unrestored; at once for any other item.
  engine::Task<> CompleteTask(std::string taskId);
  engine::Task<> PlayTaskEffects(GameTaskConfig config);

  const GameTaskRepo* Repo() const { return _repo.get(); }
  bool IsShownInComplete(const std::string& taskId) const;

 private:
  engine::Task<> Show(std::string taskId, float duration, bool complete);

  std::shared_ptr<const GameTaskRepo> _repo;
  std::vector<std::string> _inCompleteTaskIds;
  bool _initialized = false;
};

}  // namespace home
