#pragma once
#include <optional>
#include <string>

#include "platform/engine/task.h"
#include "platform/services/analytics/firebase_sdk.h"

namespace online {

// Firebase's bring-up, once per process: the dependency check, then crash reporting and push messaging.
// A failed check lets a later call try again.
class FireBaseInitializer {
 public:
  // Completes at once when a bring-up has been started already (callers that need Firebase test
  // IsInitialized afterwards, or await WhenBroughtUp); otherwise after the check's answer.
  static engine::Task<> InitFireBase();
  // Completes when no bring-up is under way: at once, or when the running one has its answer.
  static engine::Task<> WhenBroughtUp();
  static bool IsInitialized() { return _isInitialized; }

  // Messaging: a new registration token (never logged nor kept) and a push message.
  static void OnTokenReceived(const std::string& token);
  static void OnMessageReceived(const platform::FirebaseMessage& message);

  // A new process, as far as the bring-up can tell.
  static void ResetForTests();

 private:
  static bool _hasToStopCallToInit;
  static std::optional<platform::FirebaseApp> _app;
  static bool _isInitialized;
};

}  // namespace online
