#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/services/analytics/app_metrica_sdk.h"
#include "platform/services/analytics/firebase_sdk.h"
#include "platform/services/analytics/game_analytics_sdk.h"
#include "platform/services/analytics/metrix_sdk.h"

namespace platform {

// One call to a library: its name and its arguments as text.
struct SdkCall {
  std::string name;
  std::vector<std::string> args;
  bool operator==(const SdkCall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SdkCall& call);

// What every test double shares: the calls in order, and a call made to throw (the library's own
// failure) so that tests can see who catches it.
class FakeSdkCalls {
 public:
  std::vector<SdkCall> calls;
  // The name of a call that throws std::runtime_error("<name> failed") after being recorded.
  std::string failingCall;

 protected:
  void Record(std::string name, std::vector<std::string> args = {});
};

class FakeGameAnalyticsSdk : public GameAnalyticsSdk, public FakeSdkCalls {
 public:
  void Initialize() override;
  bool IsInitialized() const override { return initialized; }
  void SetCustomId(const std::string& id) override;
  void NewDesignEvent(const std::string& eventName) override;
  void NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                        const std::string& itemId, const std::string& cartType) override;

  bool initialized = false;
};

// The dependency check answers `dependencyStatus` inside the call unless `holdDependencyCheck` is set;
// then it waits for CompleteDependencyCheck. Parameters are recorded as "name=value".
class FakeFirebaseSdk : public FirebaseSdk, public FakeSdkCalls {
 public:
  void CheckAndFixDependencies(DependencyCallback onDone) override;
  FirebaseApp DefaultApp() override;
  void SetCrashlyticsReportUncaughtExceptionsAsFatal(bool fatal) override;
  void SubscribeTokenReceived(TokenHandler handler) override;
  void SubscribeMessageReceived(MessageHandler handler) override;
  void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) override;

  FirebaseDependencyStatus dependencyStatus = FirebaseDependencyStatus::Available;
  bool holdDependencyCheck = false;
  // Answers every held check.
  void CompleteDependencyCheck(FirebaseDependencyStatus status);
  size_t HeldChecks() const { return _held.size(); }
  void EmitToken(const std::string& token);
  void EmitMessage(const FirebaseMessage& message);
  size_t TokenHandlers() const { return _tokenHandlers.size(); }
  size_t MessageHandlers() const { return _messageHandlers.size(); }

 private:
  std::vector<DependencyCallback> _held;
  std::vector<TokenHandler> _tokenHandlers;
  std::vector<MessageHandler> _messageHandlers;
};

class FakeMetrixSdk : public MetrixSdk, public FakeSdkCalls {
 public:
  void SetUserId(const std::string& userId) override;
  void NewEvent(const std::string& slug) override;
  void NewRevenue(const std::string& slug, double amount, int currency) override;
  void SetOnAttributionChangedListener(AttributionListener listener) override;

  // Tells the current listener, if any.
  void EmitAttribution(const MetrixAttribution& attribution);
  bool HasListener() const { return static_cast<bool>(_listener); }

 private:
  AttributionListener _listener;
};

class FakeAppMetricaSdk : public AppMetricaSdk, public FakeSdkCalls {
 public:
  void Activate(const AppMetricaConfig& config) override;
};

// Installs the four doubles as the shared libraries for as long as it lives.
struct FakeAnalyticsSdks {
  FakeAnalyticsSdks();
  ~FakeAnalyticsSdks();
  FakeAnalyticsSdks(const FakeAnalyticsSdks&) = delete;
  FakeAnalyticsSdks& operator=(const FakeAnalyticsSdks&) = delete;

  FakeGameAnalyticsSdk gameAnalytics;
  FakeFirebaseSdk firebase;
  FakeMetrixSdk metrix;
  FakeAppMetricaSdk appMetrica;
};

}  // namespace platform
