/*
 * Keeps the first component to wake as the shared instance and has it build the analytics
 * services; a later copy destroys its whole game object before reaching that setup.
 */
#include "online/analytics/analytics_manager.h"

#include "online/analytics/analytics_services_setup.h"

namespace online {

engine::Ref<AnalyticsManager>& AnalyticsManager::Instance() {
  static engine::Ref<AnalyticsManager> instance;
  return instance;
}

void AnalyticsManager::Awake() {
  auto& instance = Instance();
  if (instance && instance.Get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = engine::Ref<AnalyticsManager>(this);
  AnalyticsServicesSetup::HandleAnalyticsServices(false);
}

}  // namespace online
