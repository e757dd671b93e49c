/*
 * Keeps library calls in memory as text for tests to compare, and lets tests play the library's
 * side by answering held checks and emitting tokens, messages and attributions. The library calls
 * defined here go through Record before they do anything else, so one chosen to fail is listed but
 * changes no other state. FakeAnalyticsSdks puts the four doubles behind the Shared accessors,
 * where the code under test finds them.
 */
#include "platform/services/analytics/fake_analytics_sdks.h"

#include <sstream>
#include <stdexcept>

namespace platform {
namespace {

// Stream formatting gives 2.5 as "2.5", where std::to_string would give "2.500000". It keeps six
// significant digits, so 1234567 becomes "1.23457e+06".
std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

// Prints a call as NewRevenue("slug", "2.5", "1"); quotes inside an argument are not escaped.
std::ostream& operator<<(std::ostream& out, const SdkCall& call) {
  out << call.name << "(";
  for (size_t i = 0; i < call.args.size(); ++i) out << (i ? ", " : "") << '"' << call.args[i] << '"';
  return out << ")";
}

void FakeSdkCalls::Record(std::string name, std::vector<std::string> args) {
  // The name is copied, not moved, because the comparison and the error text below still need it.
  calls.push_back({name, std::move(args)});
  if (!failingCall.empty() && name == failingCall) throw std::runtime_error(name + " failed");
}

void FakeGameAnalyticsSdk::Initialize() {
  Record("Initialize");
  // Set only once Record returns, so an Initialize made to fail leaves the library uninitialized.
  initialized = true;
}
void FakeGameAnalyticsSdk::SetCustomId(const std::string& id) {
  Record("SetCustomId", {id});
}
void FakeGameAnalyticsSdk::NewDesignEvent(const std::string& eventName) {
  Record("NewDesignEvent", {eventName});
}
void FakeGameAnalyticsSdk::NewBusinessEvent(const std::string& currency, int amount,
                                            const std::string& itemType, const std::string& itemId,
                                            const std::string& cartType) {
  Record("NewBusinessEvent", {currency, std::to_string(amount), itemType, itemId, cartType});
}

void FakeFirebaseSdk::CheckAndFixDependencies(DependencyCallback onDone) {
  Record("CheckAndFixDependencies");
  if (holdDependencyCheck)
    _held.push_back(std::move(onDone));
  else
    onDone(dependencyStatus);
}
FirebaseApp FakeFirebaseSdk::DefaultApp() {
  Record("DefaultApp");
  return {"[DEFAULT]"};
}
void FakeFirebaseSdk::SetCrashlyticsReportUncaughtExceptionsAsFatal(bool fatal) {
  Record("SetCrashlyticsReportUncaughtExceptionsAsFatal", {fatal ? "true" : "false"});
}
void FakeFirebaseSdk::SubscribeTokenReceived(TokenHandler handler) {
  Record("SubscribeTokenReceived");
  _tokenHandlers.push_back(std::move(handler));
}
void FakeFirebaseSdk::SubscribeMessageReceived(MessageHandler handler) {
  Record("SubscribeMessageReceived");
  _messageHandlers.push_back(std::move(handler));
}
// The event's name is the first argument and the parameters follow in order: "buy" with gold 5 is
// recorded as {"buy", "gold=5"}.
void FakeFirebaseSdk::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
  std::vector<std::string> args{name};
  for (const auto& parameter : parameters) {
    std::string value = std::holds_alternative<std::string>(parameter.value)
                            ? std::get<std::string>(parameter.value)
                            : std::to_string(std::get<int64_t>(parameter.value));
    args.push_back(parameter.name + "=" + value);
  }
  Record("LogEvent", std::move(args));
}
void FakeFirebaseSdk::CompleteDependencyCheck(FirebaseDependencyStatus status) {
  // The list is taken out before the callbacks run, so a callback that starts another held check
  // adds to the fresh list and waits for the next completion, instead of growing the vector being
  // walked.
  auto held = std::move(_held);
  _held.clear();
  for (auto& onDone : held) onDone(status);
}
// Handlers run inside this call, in the order they subscribed. A handler must not subscribe
// another one meanwhile, since growing the vector can invalidate the loop.
void FakeFirebaseSdk::EmitToken(const std::string& token) {
  for (auto& handler : _tokenHandlers) handler(token);
}
void FakeFirebaseSdk::EmitMessage(const FirebaseMessage& message) {
  for (auto& handler : _messageHandlers) handler(message);
}

void FakeMetrixSdk::SetUserId(const std::string& userId) {
  Record("SetUserId", {userId});
}
void FakeMetrixSdk::NewEvent(const std::string& slug) {
  Record("NewEvent", {slug});
}
void FakeMetrixSdk::NewRevenue(const std::string& slug, double amount, int currency) {
  Record("NewRevenue", {slug, Number(amount), std::to_string(currency)});
}
void FakeMetrixSdk::SetOnAttributionChangedListener(AttributionListener listener) {
  Record("SetOnAttributionChangedListener");
  _listener = std::move(listener);
}
void FakeMetrixSdk::EmitAttribution(const MetrixAttribution& attribution) {
  if (_listener) _listener(attribution);
}

void FakeAppMetricaSdk::Activate(const AppMetricaConfig& config) {
  Record("Activate", {config.apiKey, config.handleFirstActivationAsUpdate ? "true" : "false"});
}

// The members are already built when this body runs, and copying is deleted, so the installed
// addresses stay valid for the object's lifetime.
FakeAnalyticsSdks::FakeAnalyticsSdks() {
  GameAnalyticsSdk::SetShared(&gameAnalytics);
  FirebaseSdk::SetShared(&firebase);
  MetrixSdk::SetShared(&metrix);
  AppMetricaSdk::SetShared(&appMetrica);
}
// Runs before the members are destroyed, so no shared pointer outlives its double. It installs
// null, not whatever was there before, so two of these objects must not overlap.
FakeAnalyticsSdks::~FakeAnalyticsSdks() {
  GameAnalyticsSdk::SetShared(nullptr);
  FirebaseSdk::SetShared(nullptr);
  MetrixSdk::SetShared(nullptr);
  AppMetricaSdk::SetShared(nullptr);
}

}  // namespace platform
