#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

// What the Adivery library tells a registered listener. Unset members are not called.
struct AdiveryListener {
  std::function<void(const std::string& placementId, const std::string& reason)> onError;
  std::function<void(const std::string& placementId)> onRewardedAdLoaded;
  std::function<void(const std::string& placementId, bool isRewarded)> onRewardedAdClosed;
};

// The Adivery ad library as the game uses it: configured once with the application id; a placement
// is prepared and loads in the background; a loaded ad is shown and then loads again. Events arrive
// on the main thread, between frames.
class AdiverySdk {
 public:
  virtual ~AdiverySdk() = default;

  virtual void Configure(const std::string& appId) = 0;
  virtual void PrepareRewardedAd(const std::string& placementId) = 0;
  // The library keeps only a weak hold: a listener that is gone is no longer told anything.
  virtual void AddListener(std::shared_ptr<AdiveryListener> listener) = 0;
  virtual bool IsLoaded(const std::string& placementId) const = 0;
  virtual void Show(const std::string& placementId) = 0;

  // The library the game uses: the one installed last, else the desktop one.
  static AdiverySdk& Shared();
  // Not owned; null restores the desktop library.
  static void SetShared(AdiverySdk* sdk);
};

}  // namespace platform
