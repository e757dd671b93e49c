#pragma once
#include <functional>
#include <string>

namespace platform {

// Where an install came from, as Metrix reports it; the status is the library's own text
// ("ATTRIBUTED", "NOT_ATTRIBUTED_YET", "ATTRIBUTION_NOT_NEEDED", …).
struct MetrixAttribution {
  std::string acquisitionAd;
  std::string acquisitionAdSet;
  std::string acquisitionCampaign;
  std::string acquisitionSource;
  std::string acquisitionSubId;
  std::string attributionStatus;
};

// The Metrix library as the game uses it: a custom user id, custom events, revenue and the
// attribution listener, whose calls arrive on the main thread.
class MetrixSdk {
 public:
  using AttributionListener = std::function<void(const MetrixAttribution&)>;

  virtual ~MetrixSdk() = default;

  virtual void SetUserId(const std::string& userId) = 0;
  virtual void NewEvent(const std::string& slug) = 0;
  virtual void NewRevenue(const std::string& slug, double amount, int currency) = 0;
  // One listener at a time: a later one replaces it.
  virtual void SetOnAttributionChangedListener(AttributionListener listener) = 0;

  static MetrixSdk& Shared();
  static void SetShared(MetrixSdk* sdk);
};

}  // namespace platform
