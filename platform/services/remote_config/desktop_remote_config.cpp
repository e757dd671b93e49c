/*
 * Serves remote-config values from JSON files in one process-wide folder, and holds the
 * replaceable shared instances of three services. The Firebase side works in two stages: a fetch
 * parses the file into one map, and an activation copies that map into the one that reads consult.
 * The GameAnalytics side keeps no values and parses its file at each read. Folder and instances
 * are plain globals, so a change takes effect at the next call.
 */
#include "platform/services/remote_config/desktop_remote_config.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/engine/task.h"
#include "platform/services/remote_config/network_reachability.h"

namespace platform {
namespace {

std::filesystem::path gFolder;

constexpr const char* kFirebaseFile = "firebase_remote_config.json";
constexpr const char* kGameAnalyticsFile = "gameanalytics_remote_config.json";

// With no folder set the path stays empty, which Read takes as no values; the bare file name would
// resolve against the working directory instead.
std::filesystem::path FileOf(const char* name) {
  return gFolder.empty() ? std::filesystem::path() : gFolder / name;
}

// Takes f by value so that it lives in the coroutine frame during the wait; the callers pass
// temporaries.
engine::Task<> NextFrameThen(std::function<void()> f) {
  co_await engine::NextFrame();
  f();
}

class DesktopNetworkReachability : public NetworkReachability {
 public:
  bool IsReachable() const override { return true; }
};

FirebaseRemoteConfigSdk* gFirebase = nullptr;
GameAnalyticsRemoteConfigSdk* gGameAnalytics = nullptr;
NetworkReachability* gReachability = nullptr;

}  // namespace

void SetRemoteConfigFolder(const std::filesystem::path& folder) {
  gFolder = folder;
}
std::filesystem::path RemoteConfigFolder() {
  return gFolder;
}

std::map<std::string, std::string> remote_config_files::Read(const std::filesystem::path& file) {
  std::map<std::string, std::string> values;
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return values;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error("cannot read " + file.string());
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(file.string() + " is not JSON: " + e.what());
  }
  if (!json.is_object()) throw std::runtime_error(file.string() + " is not a JSON object of keys");
  // The number 3 becomes "3" and true becomes "true"; strings skip dump(), which would wrap them
  // in quotes.
  for (const auto& [key, value] : json.items())
    values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  return values;
}

// _fetched is assigned only after Read returns, so a failed read leaves the earlier values in
// place. A missing file counts as success and empties them.
std::string DesktopFirebaseRemoteConfigSdk::FetchNow() {
  try {
    _fetched = remote_config_files::Read(FileOf(kFirebaseFile));
    return "";
  } catch (const std::exception& e) {
    return e.what();
  }
}

void DesktopFirebaseRemoteConfigSdk::Fetch(int, DoneCallback onDone) {
  std::string error = FetchNow();
  engine::Spawn(NextFrameThen([onDone = std::move(onDone), error] { onDone(error); }));
}

// The copy happens within the call, so reads see the new values before onDone runs at the next
// frame.
void DesktopFirebaseRemoteConfigSdk::Activate(DoneCallback onDone) {
  _active = _fetched;
  engine::Spawn(NextFrameThen([onDone = std::move(onDone)] { onDone(""); }));
}

void DesktopFirebaseRemoteConfigSdk::FetchAndActivate(DoneCallback onDone) {
  std::string error = FetchNow();
  if (error.empty()) _active = _fetched;
  engine::Spawn(NextFrameThen([onDone = std::move(onDone), error] { onDone(error); }));
}

std::string DesktopFirebaseRemoteConfigSdk::GetString(const std::string& key) const {
  auto it = _active.find(key);
  return it == _active.end() ? "" : it->second;
}

// An unreadable file throws to the caller here, since there is no callback to carry the error.
std::string DesktopGameAnalyticsRemoteConfigSdk::GetRemoteConfigsValueAsString(const std::string& key) const {
  auto values = remote_config_files::Read(FileOf(kGameAnalyticsFile));
  auto it = values.find(key);
  return it == values.end() ? "" : it->second;
}

FirebaseRemoteConfigSdk& FirebaseRemoteConfigSdk::Shared() {
  static DesktopFirebaseRemoteConfigSdk desktop;
  return gFirebase ? *gFirebase : desktop;
}
void FirebaseRemoteConfigSdk::SetShared(FirebaseRemoteConfigSdk* sdk) {
  gFirebase = sdk;
}

GameAnalyticsRemoteConfigSdk& GameAnalyticsRemoteConfigSdk::Shared() {
  static DesktopGameAnalyticsRemoteConfigSdk desktop;
  return gGameAnalytics ? *gGameAnalytics : desktop;
}
void GameAnalyticsRemoteConfigSdk::SetShared(GameAnalyticsRemoteConfigSdk* sdk) {
  gGameAnalytics = sdk;
}

NetworkReachability& NetworkReachability::Shared() {
  static DesktopNetworkReachability desktop;
  return gReachability ? *gReachability : desktop;
}
void NetworkReachability::SetShared(NetworkReachability* reachability) {
  gReachability = reachability;
}

}  // namespace platform
