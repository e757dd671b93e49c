#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ads/adivery_sdk.h"
#include "platform/services/ads/tap_sell_sdk.h"

namespace platform {

// How the desktop stands in for the ad networks: every request finds a video after a short wait, and
// every video is the same full-screen clip (DesktopAdOverlay).
struct DesktopAdTimings {
  double clipSeconds = 5;
  double requestSeconds = 0.3;  // TapSell: from request to response
  double loadSeconds = 1;       // Adivery: from prepare (or the end of a show) to loaded
};

class DesktopTapSellSdk : public TapSellSdk {
 public:
  explicit DesktopTapSellSdk(DesktopAdTimings timings = {}) : _timings(timings) {}

  void Initialize(const std::string& appKey, TextCallback onSuccess, TextCallback onFailure) override;
  void SetInitializationHooks(std::function<void()> onCustomSuccess,
                              std::function<void()> onCustomFailure) override;
  void RequestRewardedAd(const std::string& zoneId, TextCallback onResponse, TextCallback onError) override;
  void ShowAd(const std::string& zoneId, const std::string& responseId, ShowCallbacks callbacks) override;

 private:
  DesktopAdTimings _timings;
  std::function<void()> _onCustomSuccess;
  std::function<void()> _onCustomFailure;
  bool _initialized = false;
  int _nextResponse = 1;
  std::vector<std::string> _openResponses;  // answered and not yet shown
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class DesktopAdiverySdk : public AdiverySdk {
 public:
  explicit DesktopAdiverySdk(DesktopAdTimings timings = {}) : _timings(timings) {}

  void Configure(const std::string& appId) override;
  void PrepareRewardedAd(const std::string& placementId) override;
  void AddListener(std::shared_ptr<AdiveryListener> listener) override;
  bool IsLoaded(const std::string& placementId) const override;
  void Show(const std::string& placementId) override;

 private:
  enum class Slot { Loading, Loaded, Showing };
  void Load(const std::string& placementId, double seconds);
  template <class F>
  void Tell(F&& f);

  DesktopAdTimings _timings;
  bool _configured = false;
  std::map<std::string, Slot> _placements;
  std::vector<std::weak_ptr<AdiveryListener>> _listeners;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace platform
