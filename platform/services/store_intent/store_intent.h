#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// What the phone's store application is asked to open: an action, the data it acts on (an address the
// store understands) and the package of the application meant to take it.
struct StoreIntent {
  std::string action;
  std::string data;
  std::string package;
};

// No application took the intent, or it could not be started.
class StoreIntentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Starts a store application's page from the running game.
class StoreIntentLauncher {
 public:
  virtual ~StoreIntentLauncher() = default;
  // Throws StoreIntentError when it cannot.
  virtual void StartActivity(const StoreIntent& intent) = 0;

  // The launcher the game uses: the one installed last, else the desktop's.
  static StoreIntentLauncher& Shared();
  // Not owned; null restores the desktop's.
  static void SetShared(StoreIntentLauncher* launcher);
};

// A desktop has no store application: every intent fails, so callers take their fallback.
class DesktopStoreIntentLauncher : public StoreIntentLauncher {
 public:
  void StartActivity(const StoreIntent& intent) override;
};

// Records every intent started; with `fails`, starts none and throws as a phone without the store does.
class FakeStoreIntentLauncher : public StoreIntentLauncher {
 public:
  void StartActivity(const StoreIntent& intent) override;
  bool fails = false;
  std::vector<StoreIntent> started;
};

}  // namespace platform
