/*
 * Runs one rewarded video at a time for a single placement. PlayAdd stores the caller's callbacks
 * and marks the play as running; the library's error or close event, or a video that is not
 * loaded, then leads to Finish, which ends it.
 */
#include "online/ads/adivery_rewarded_ad.h"

#include <utility>

#include "platform/engine/log.h"

namespace online {

void AdiveryRewardedAd::Initialize(const AdiveryConfig& config) {
  _placementId = config.RewardedAdsId();
  auto& sdk = platform::AdiverySdk::Shared();
  sdk.PrepareRewardedAd(_placementId);
  _listener = std::make_shared<platform::AdiveryListener>();
  // The library holds the listener weakly, so once this handler is gone it is told nothing more.
  _listener->onError = [this](const std::string& placementId, const std::string& reason) {
    OnError(placementId, reason);
  };
  _listener->onRewardedAdLoaded = [this](const std::string& placementId) { OnRewardedLoaded(placementId); };
  _listener->onRewardedAdClosed = [this](const std::string& placementId, bool isRewarded) {
    OnRewardedClosed(placementId, isRewarded);
  };
  sdk.AddListener(_listener);
}

void AdiveryRewardedAd::PlayAdd(Callback onRewarded, Callback onClosed, Callback onError) {
  if (_playing) {
    if (onError) onError();
    return;
  }
  // Set before Show, so an event raised from inside that call already counts as part of this play.
  _playing = true;
  _onRewardedAd = std::move(onRewarded);
  _onClosed = std::move(onClosed);
  _onError = std::move(onError);
  auto& sdk = platform::AdiverySdk::Shared();
  if (sdk.IsLoaded(_placementId))
    sdk.Show(_placementId);
  else
    Finish(_onError);
}

void AdiveryRewardedAd::Finish(Callback& which) {
  // Moved to a local first, because the parameter refers to one of the three members cleared on
  // the next line.
  Callback callback = std::move(which);
  _onRewardedAd = _onClosed = _onError = nullptr;
  _playing = false;
  if (callback) callback();
}

void AdiveryRewardedAd::OnError(const std::string& placementId, const std::string& reason) {
  engine::Debug::LogError("AdiveryRewardedAd error");
  // The filter comes after the log, so errors outside a play are still logged.
  if (!_playing || placementId != _placementId) return;
  Finish(_onError);
}

void AdiveryRewardedAd::OnRewardedClosed(const std::string& placementId, bool isRewarded) {
  if (!_playing || placementId != _placementId) return;
  if (isRewarded)
    Finish(_onRewardedAd);
  else
    Finish(_onClosed);
}

}  // namespace online
