#pragma once
#include <memory>
#include <string>

#include "online/ads/i_adivery_ad_handler.h"
#include "platform/services/ads/adivery_sdk.h"

namespace online {

// The Adivery rewarded video of one placement. A play ends with exactly one of its callbacks; events
// the library sends when no play runs (late, repeated, or about another placement) reach nothing.
class AdiveryRewardedAd : public IAdiveryAdHandler {
 public:
  void Initialize(const AdiveryConfig& config) override;
  // While a play runs, a second one ends at once with its error callback and the first keeps its
  // callbacks, so neither caller is left waiting.
  void PlayAdd(Callback onRewarded, Callback onClosed, Callback onError) override;

  bool playing() const { return _playing; }

 private:
  void OnError(const std::string& placementId, const std::string& reason);
  void OnRewardedLoaded(const std::string& placementId) {}
  void OnRewardedClosed(const std::string& placementId, bool isRewarded);
  // Clears the play before running the callback, which may start the next play.
  void Finish(Callback& which);

  std::shared_ptr<platform::AdiveryListener> _listener;
  std::string _placementId;
  Callback _onRewardedAd;
  Callback _onClosed;
  Callback _onError;
  bool _playing = false;
};

}  // namespace online
