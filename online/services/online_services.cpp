/*
 * Keeps one process-wide set of shared pointers to the online services and hands out references
 * into it, running the foundation layer's MakeAll first for five of them and returning the other
 * two as they stand.
 */
#include "online/services/online_services.h"

#include "foundation/services/foundation_services.h"

namespace online {

OnlineServices::Fields& OnlineServices::Storage() {
  // Built on the first call and kept until the program exits; every pointer in it starts null.
  static Fields fields;
  return fields;
}

std::shared_ptr<online::NakamaManager>& OnlineServices::NakamaManager() {
  foundation::FoundationServices::MakeAll();
  return Storage().nakamaManager;
}
std::shared_ptr<online::RemoteConfigManager>& OnlineServices::RemoteConfigManager() {
  foundation::FoundationServices::MakeAll();
  return Storage().remoteConfigManager;
}
std::shared_ptr<online::AbTestManager>& OnlineServices::AbTestManager() {
  foundation::FoundationServices::MakeAll();
  return Storage().abTestManager;
}
std::shared_ptr<online::AdiveryManager>& OnlineServices::AdiveryManager() {
  foundation::FoundationServices::MakeAll();
  return Storage().adiveryManager;
}
std::shared_ptr<online::AnalyticsWrapper>& OnlineServices::AnalyticsWrapper() {
  foundation::FoundationServices::MakeAll();
  return Storage().analyticsWrapper;
}
std::shared_ptr<online::GameRecoveryManager>& OnlineServices::GameRecoveryManager() {
  // No MakeAll here, so the pointer is null until something has assigned it through this reference
  // or Storage().
  return Storage().gameRecoveryManager;
}
std::shared_ptr<online::PhoneAuthenticationContainer>& OnlineServices::PhoneAuthenticationContainer() {
  return Storage().phoneAuthenticationContainer;
}

}  // namespace online
