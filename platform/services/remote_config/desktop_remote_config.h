#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "platform/services/remote_config/firebase_remote_config_sdk.h"
#include "platform/services/remote_config/game_analytics_remote_config_sdk.h"

namespace platform {

// The desktop's remote-configuration services read their values from JSON files in the player's data
// folder: firebase_remote_config.json and gameanalytics_remote_config.json, each one object of keys.
// A member that is a string is the value as it stands; any other JSON is the value's JSON text. No
// folder, or no file: the service has nothing.
void SetRemoteConfigFolder(const std::filesystem::path& folder);
std::filesystem::path RemoteConfigFolder();

namespace remote_config_files {
// The values of one such file; throws std::runtime_error when the file is there but unreadable.
std::map<std::string, std::string> Read(const std::filesystem::path& file);
}  // namespace remote_config_files

// Firebase on the desktop: a fetch reads the file, an activation makes what was fetched readable.
// Activated values last for the process only. Answers come at the next frame, as the library's would.
class DesktopFirebaseRemoteConfigSdk : public FirebaseRemoteConfigSdk {
 public:
  void Fetch(int cacheExpirationSeconds, DoneCallback onDone) override;
  void Activate(DoneCallback onDone) override;
  void FetchAndActivate(DoneCallback onDone) override;
  std::string GetString(const std::string& key) const override;

 private:
  std::string FetchNow();
  std::map<std::string, std::string> _fetched;
  std::map<std::string, std::string> _active;
};

// GameAnalytics on the desktop: ready at once; each read looks at the file as it is now.
class DesktopGameAnalyticsRemoteConfigSdk : public GameAnalyticsRemoteConfigSdk {
 public:
  bool IsRemoteConfigsReady() const override { return true; }
  std::string GetRemoteConfigsValueAsString(const std::string& key) const override;
};

}  // namespace platform
