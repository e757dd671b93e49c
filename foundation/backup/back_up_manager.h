#pragma once
#include <functional>
#include <memory>

#include "platform/engine/task.h"

namespace foundation {

// The cloud copy of the player data. This body is the game without a server: there is nothing to
// upload to and no copy to restore. The online layer installs the server-backed one with SetFactory,
// so the callers (which reach it as DataManager::BackUpManager) never change.
class BackUpManager {
 public:
  virtual ~BackUpManager() = default;
  // Uploads every registered preference key; offline it completes without sending anything.
  virtual engine::Task<> BackupAllLocalData();
  // Writes the cloud copy back into the preferences store. Fails with std::runtime_error when no copy
  // is available, before anything is written.
  virtual engine::Task<> RestoreAllLocalData();

  static std::unique_ptr<BackUpManager> Create();
  static void SetFactory(std::function<std::unique_ptr<BackUpManager>()> factory);
};

}  // namespace foundation
