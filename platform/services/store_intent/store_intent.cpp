/*
 * Holds the shared store launcher, an unowned pointer with a desktop fallback, and the launchers
 * whose failures reach callers as StoreIntentError.
 */
#include "platform/services/store_intent/store_intent.h"

namespace platform {
namespace {

StoreIntentLauncher* gShared = nullptr;

}  // namespace

StoreIntentLauncher& StoreIntentLauncher::Shared() {
  static DesktopStoreIntentLauncher fallback;
  return gShared ? *gShared : fallback;
}

void StoreIntentLauncher::SetShared(StoreIntentLauncher* launcher) {
  gShared = launcher;
}

void DesktopStoreIntentLauncher::StartActivity(const StoreIntent&) {
  throw StoreIntentError("No store application on this machine");
}

void FakeStoreIntentLauncher::StartActivity(const StoreIntent& intent) {
  // Throws before recording, so started holds only the intents that succeeded.
  if (fails) throw StoreIntentError("The store application is not installed");
  started.push_back(intent);
}

}  // namespace platform
