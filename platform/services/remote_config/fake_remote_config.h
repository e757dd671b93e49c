#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/services/remote_config/firebase_remote_config_sdk.h"
#include "platform/services/remote_config/game_analytics_remote_config_sdk.h"
#include "platform/services/remote_config/network_reachability.h"

namespace platform {

// A scriptable Firebase Remote Config for tests. Answers come after `answerDelaySeconds` of the
// world's real time (0: inside the call), or never; a late answer still lands, as the library's would.
class FakeFirebaseRemoteConfigSdk : public FirebaseRemoteConfigSdk {
 public:
  // What the service holds: a fetch brings these.
  std::map<std::string, std::string> serverValues;
  // What an earlier run activated: readable before any activation of this run.
  std::map<std::string, std::string> activatedValues;
  double answerDelaySeconds = 0;
  bool neverAnswer = false;
  // Non-empty: fetches fail with this message and change nothing.
  std::string fetchError;

  int fetchCalls = 0;
  int activateCalls = 0;
  int fetchAndActivateCalls = 0;
  int lastCacheExpirationSeconds = -1;

  void Fetch(int cacheExpirationSeconds, DoneCallback onDone) override;
  void Activate(DoneCallback onDone) override;
  void FetchAndActivate(DoneCallback onDone) override;
  std::string GetString(const std::string& key) const override;

 private:
  void Answer(std::function<std::string()> outcome, DoneCallback onDone);
  std::map<std::string, std::string> _fetched;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// A scriptable GameAnalytics remote-config service: ready from `readyAt` (the world's real time, in
// seconds) while `ready` holds; reads throw `failure` when it is set.
class FakeGameAnalyticsRemoteConfigSdk : public GameAnalyticsRemoteConfigSdk {
 public:
  bool ready = true;
  double readyAt = 0;
  std::map<std::string, std::string> values;
  std::string failure;
  mutable int reads = 0;

  bool IsRemoteConfigsReady() const override;
  std::string GetRemoteConfigsValueAsString(const std::string& key) const override;
};

class FakeNetworkReachability : public NetworkReachability {
 public:
  bool reachable = true;
  bool IsReachable() const override { return reachable; }
};

}  // namespace platform
