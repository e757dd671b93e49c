/*
 * Gives access to the four analytics libraries and names Firebase's dependency states. Each Shared
 * call returns the pointer last installed through the matching SetShared, or a desktop instance
 * when that pointer is null. The four choices are independent, so replacing one library leaves the
 * others as they were.
 */
#include "platform/services/analytics/app_metrica_sdk.h"
#include "platform/services/analytics/desktop_analytics.h"
#include "platform/services/analytics/firebase_sdk.h"
#include "platform/services/analytics/game_analytics_sdk.h"
#include "platform/services/analytics/metrix_sdk.h"

namespace platform {
namespace {

// Not owned: an installed object must stay alive until it is replaced or the pointer is set back
// to null.
GameAnalyticsSdk* gGameAnalytics = nullptr;
FirebaseSdk* gFirebase = nullptr;
MetrixSdk* gMetrix = nullptr;
AppMetricaSdk* gAppMetrica = nullptr;

}  // namespace

// The returned views refer to string literals, so they stay valid for the whole run.
std::string_view ToString(FirebaseDependencyStatus status) {
  switch (status) {
    case FirebaseDependencyStatus::Available:
      return "Available";
    case FirebaseDependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case FirebaseDependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case FirebaseDependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case FirebaseDependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case FirebaseDependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case FirebaseDependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case FirebaseDependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only for a value outside the listed states, such as one cast from an integer.
  return "UnavailableOther";
}

GameAnalyticsSdk& GameAnalyticsSdk::Shared() {
  // Built on the first call, even if another library is installed, and then kept, so its state
  // survives a switch away and back.
  static DesktopGameAnalyticsSdk desktop;
  return gGameAnalytics ? *gGameAnalytics : desktop;
}
void GameAnalyticsSdk::SetShared(GameAnalyticsSdk* sdk) {
  gGameAnalytics = sdk;
}

FirebaseSdk& FirebaseSdk::Shared() {
  static DesktopFirebaseSdk desktop;
  return gFirebase ? *gFirebase : desktop;
}
void FirebaseSdk::SetShared(FirebaseSdk* sdk) {
  gFirebase = sdk;
}

MetrixSdk& MetrixSdk::Shared() {
  static DesktopMetrixSdk desktop;
  return gMetrix ? *gMetrix : desktop;
}
void MetrixSdk::SetShared(MetrixSdk* sdk) {
  gMetrix = sdk;
}

AppMetricaSdk& AppMetricaSdk::Shared() {
  static DesktopAppMetricaSdk desktop;
  return gAppMetrica ? *gAppMetrica : desktop;
}
void AppMetricaSdk::SetShared(AppMetricaSdk* sdk) {
  gAppMetrica = sdk;
}

}  // namespace platform
