/*
 * Collects services into the wrapper created with the builder, comparing instances before classes.
 */
#include "online/analytics/analytics_builder.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace online {

AnalyticsBuilder& AnalyticsBuilder::SetAnalyticsService(std::type_index serviceClass,
                                                        std::shared_ptr<IAnalyticsService> service) {
  auto& services = _analyticsWrapper->AnalyticsServices;
  // This check comes first, so adding the same instance twice is harmless, and adding it under a
  // second class is ignored rather than registered; only a different instance can reach the
  // duplicate-class error.
  if (std::any_of(services.begin(), services.end(),
                  [&](const auto& entry) { return entry.second == service; }))
    return *this;
  if (std::any_of(services.begin(), services.end(),
                  [&](const auto& entry) { return entry.first == serviceClass; }))
    throw std::invalid_argument(std::string("an analytics service is already registered as ") +
                                serviceClass.name());
  services.emplace_back(serviceClass, std::move(service));
  return *this;
}

}  // namespace online
