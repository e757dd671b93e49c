/*
 * Builds the analytics wrapper, publishes it through OnlineServices, and then announces the
 * session: Metrix registers the user, and GameAnalytics and Firebase each get a "Login" event.
 * Each call builds new services and replaces the published wrapper.
 */
#include "online/analytics/analytics_services_setup.h"

#include "online/analytics/analytics_builder.h"
#include "online/analytics/custom_server_analytics_service.h"
#include "online/analytics/fire_base_analytics_service.h"
#include "online/analytics/game_analytics_service.h"
#include "online/analytics/metrix_analytics_service.h"
#include "online/services/online_services.h"

namespace online {

std::shared_ptr<AnalyticsWrapper> AnalyticsServicesSetup::HandleAnalyticsServices(bool withCustomServer) {
  AnalyticsBuilder builder;
  // Kept in a local because RegisterUser is called on the concrete class after the builder has
  // taken its share.
  auto metrix = std::make_shared<MetrixAnalyticsService>();
  builder.SetAnalyticsService(std::make_shared<GameAnalyticsService>())
      .SetAnalyticsService(std::make_shared<FireBaseAnalyticsService>())
      .SetAnalyticsService(metrix);
  if (withCustomServer) builder.SetAnalyticsService(std::make_shared<CustomServerAnalyticsService>());
  auto wrapper = builder.Build();
  OnlineServices::AnalyticsWrapper() = wrapper;
  metrix->RegisterUser();
  wrapper->SendEvent<GameAnalyticsService>("Login");
  wrapper->SendEvent<FireBaseAnalyticsService>("Login");
  return wrapper;
}

}  // namespace online
