/*
 * Runs three cloud-copy operations as coroutines started from button clicks and logs their
 * outcome. Backup and Restore go through the data manager's backup manager, after initializing the
 * data manager, while Download asks the storage manager directly and passes the text to
 * DescribeCopy for its log line.
 */
#include "content/devtools/back_up_tast.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "online/nakama/nakama_manager.h"
#include "online/nakama/nakama_storage_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"

namespace content {

using foundation::MainContainer;

// A button left unset is skipped, and one assigned after Awake gets no listener.
void BackUpTast::Awake() {
  if (auto* b = test.Get()) b->onClick.AddListener([this] { engine::Spawn(this, Backup()); });
  if (auto* b = test2.Get()) b->onClick.AddListener([this] { engine::Spawn(this, Download()); });
  if (auto* b = test3.Get()) b->onClick.AddListener([this] { engine::Spawn(this, Restore()); });
}

engine::Task<> BackUpTast::Backup() {
  foundation::DataManager& data = *MainContainer::DataManager();
  data.Initialize();
  co_await data.BackUpManager->BackupAllLocalData();
  engine::Debug::Log("Cloud copy upload finished");
}

engine::Task<> BackUpTast::Download() {
  online::NakamaManager& gateway = *MainContainer::NakamaManager();
  std::optional<std::string> copy = co_await gateway.StorageManager->LoadAllPlayerDataAsync();
  engine::Debug::Log(DescribeCopy(copy));
}

engine::Task<> BackUpTast::Restore() {
  foundation::DataManager& data = *MainContainer::DataManager();
  data.Initialize();
  std::exception_ptr failure;
  try {
    co_await data.BackUpManager->RestoreAllLocalData();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    engine::Debug::Log("Cloud copy restored");
    co_return;
  }
  // An exception_ptr cannot be inspected directly, so it is rethrown to reach what() through
  // std::exception.
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Cloud copy not restored: ") + e.what());
  }
}

std::string BackUpTast::DescribeCopy(const std::optional<std::string>& copy) {
  if (!copy) return "No cloud copy to download";
  std::string line = "Cloud copy downloaded: " + std::to_string(copy->size()) + " characters";
  // With exceptions turned off, malformed text gives a discarded value that is not an object, so
  // it ends as "not a cloud copy". The contains check comes before the lookup because operator[]
  // on a const json needs an existing key. For {"items":[1,2]} the line ends with "15 characters,
  // 2 keys".
  const nlohmann::json parsed = nlohmann::json::parse(*copy, nullptr, false);
  if (parsed.is_object() && parsed.contains("items") && parsed["items"].is_array())
    line += ", " + std::to_string(parsed["items"].size()) + " keys";
  else
    line += ", not a cloud copy";
  return line;
}

}  // namespace content
