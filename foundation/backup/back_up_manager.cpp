/*
 * Provides the offline backup and chooses what callers get: the installed factory's product, or
 * this base class.
 */
#include "foundation/backup/back_up_manager.h"

#include <stdexcept>

namespace foundation {
namespace {
std::function<std::unique_ptr<BackUpManager>()>& Factory() {
  static std::function<std::unique_ptr<BackUpManager>()> factory;
  return factory;
}
}  // namespace

engine::Task<> BackUpManager::BackupAllLocalData() {
  co_return;
}

engine::Task<> BackUpManager::RestoreAllLocalData() {
  throw std::runtime_error("No cloud copy of the player data is available.");
  // Never reached, but it makes this a coroutine, so the failure travels through the task.
  co_return;
}

std::unique_ptr<BackUpManager> BackUpManager::Create() {
  if (Factory())
    if (auto made = Factory()()) return made;
  return std::make_unique<BackUpManager>();
}

void BackUpManager::SetFactory(std::function<std::unique_ptr<BackUpManager>()> factory) {
  Factory() = std::move(factory);
}

}  // namespace foundation
