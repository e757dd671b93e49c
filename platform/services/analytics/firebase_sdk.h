#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// What the library's dependency check found.
enum class FirebaseDependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdateRequired,
  UnavailableOther,
};
std::string_view ToString(FirebaseDependencyStatus status);

// The library's default app, once its dependencies are available.
struct FirebaseApp {
  std::string name;
};

// A push message; title and body are empty when it has no notification part.
struct FirebaseMessage {
  std::string title;
  std::string body;
};

// An analytics event parameter: a name with a text or a 64-bit integer.
struct FirebaseParameter {
  std::string name;
  std::variant<std::string, int64_t> value;
};

// The Firebase libraries as the game uses them: the dependency check, crash reporting's fatal flag,
// cloud messaging's two events and analytics events. Answers and messages arrive on the main thread,
// between frames.
class FirebaseSdk {
 public:
  using DependencyCallback = std::function<void(FirebaseDependencyStatus)>;
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const FirebaseMessage&)>;

  virtual ~FirebaseSdk() = default;

  // Checks (and where it can, fixes) what the libraries need; the answer comes later.
  virtual void CheckAndFixDependencies(DependencyCallback onDone) = 0;
  virtual FirebaseApp DefaultApp() = 0;
  virtual void SetCrashlyticsReportUncaughtExceptionsAsFatal(bool fatal) = 0;
  // Each adds a handler; every handler added hears every later token or message.
  virtual void SubscribeTokenReceived(TokenHandler handler) = 0;
  virtual void SubscribeMessageReceived(MessageHandler handler) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters = {}) = 0;

  static FirebaseSdk& Shared();
  static void SetShared(FirebaseSdk* sdk);
};

}  // namespace platform
