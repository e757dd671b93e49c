#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/analytics/app_metrica_sdk.h"
#include "platform/services/analytics/firebase_sdk.h"
#include "platform/services/analytics/game_analytics_sdk.h"
#include "platform/services/analytics/metrix_sdk.h"

namespace platform {

// The desktop's analytics: every call to a library becomes one JSON line appended to that library's
// file in the analytics folder ("gameanalytics.jsonl", "firebase.jsonl", "metrix.jsonl",
// "appmetrica.jsonl"), so what the game reports can be read after a run. Nothing leaves the machine.
//
// The folder is the one given to the constructor, else the process-wide one (SetAnalyticsFolder; the
// game sets it to a folder in the player's data folder); while neither is set, nothing is written.
void SetAnalyticsFolder(std::filesystem::path folder);
const std::filesystem::path& AnalyticsFolder();

// Appends {"time": RFC 3339 UTC, "call": name, …fields} to one file.
class JsonLineLog {
 public:
  JsonLineLog(std::string fileName, std::filesystem::path folder);
  void Write(const std::string& call, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
  // The file written to now; empty while no folder is set.
  std::filesystem::path Path() const;

 private:
  std::string _fileName;
  std::filesystem::path _folder;
  bool _warned = false;
};

class DesktopGameAnalyticsSdk : public GameAnalyticsSdk {
 public:
  explicit DesktopGameAnalyticsSdk(std::filesystem::path folder = {}) : _log("gameanalytics.jsonl", folder) {}
  void Initialize() override;
  bool IsInitialized() const override { return _initialized; }
  void SetCustomId(const std::string& id) override;
  void NewDesignEvent(const std::string& eventName) override;
  void NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                        const std::string& itemId, const std::string& cartType) override;

 private:
  JsonLineLog _log;
  bool _initialized = false;
};

// Every dependency is available on the desktop; the answer comes in the next frame, as a phone's
// would come later. No push message ever arrives.
class DesktopFirebaseSdk : public FirebaseSdk {
 public:
  explicit DesktopFirebaseSdk(std::filesystem::path folder = {}) : _log("firebase.jsonl", folder) {}
  void CheckAndFixDependencies(DependencyCallback onDone) override;
  FirebaseApp DefaultApp() override { return {"[DEFAULT]"}; }
  void SetCrashlyticsReportUncaughtExceptionsAsFatal(bool fatal) override;
  void SubscribeTokenReceived(TokenHandler handler) override;
  void SubscribeMessageReceived(MessageHandler handler) override;
  void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) override;

 private:
  JsonLineLog _log;
};

// A desktop install is organic: the listener hears "ATTRIBUTION_NOT_NEEDED" once, in the next frame.
class DesktopMetrixSdk : public MetrixSdk {
 public:
  explicit DesktopMetrixSdk(std::filesystem::path folder = {}) : _log("metrix.jsonl", folder) {}
  void SetUserId(const std::string& userId) override;
  void NewEvent(const std::string& slug) override;
  void NewRevenue(const std::string& slug, double amount, int currency) override;
  void SetOnAttributionChangedListener(AttributionListener listener) override;

 private:
  JsonLineLog _log;
  std::shared_ptr<AttributionListener> _listener;
};

class DesktopAppMetricaSdk : public AppMetricaSdk {
 public:
  explicit DesktopAppMetricaSdk(std::filesystem::path folder = {}) : _log("appmetrica.jsonl", folder) {}
  void Activate(const AppMetricaConfig& config) override;

 private:
  JsonLineLog _log;
};

}  // namespace platform
