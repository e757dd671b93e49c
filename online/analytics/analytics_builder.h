#pragma once
#include <memory>
#include <typeindex>

#include "online/analytics/analytics_wrapper.h"

namespace online {

// Fills a new AnalyticsWrapper with one service per class.
class AnalyticsBuilder {
 public:
  AnalyticsBuilder() : _analyticsWrapper(std::make_shared<AnalyticsWrapper>()) {}

  // Adds the pair unless that same instance is registered already; a different instance under a class
  // that is already registered throws std::invalid_argument.
  AnalyticsBuilder& SetAnalyticsService(std::type_index serviceClass,
                                        std::shared_ptr<IAnalyticsService> service);
  template <class T>
  AnalyticsBuilder& SetAnalyticsService(std::shared_ptr<T> service) {
    return SetAnalyticsService(typeid(T), std::move(service));
  }

  std::shared_ptr<AnalyticsWrapper> Build() const { return _analyticsWrapper; }

 private:
  std::shared_ptr<AnalyticsWrapper> _analyticsWrapper;
};

}  // namespace online
