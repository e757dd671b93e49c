#pragma once
#include <functional>
#include <string>

namespace platform {

// The TapSell ad library as the game uses it: initialise with the application key, request a
// rewarded video for a zone, show the response. Every callback arrives on the main thread, between
// frames, and may arrive late or more than once; callers guard their own plays.
class TapSellSdk {
 public:
  using TextCallback = std::function<void(const std::string&)>;
  struct ShowCallbacks {
    TextCallback onOpened;    // zone id
    TextCallback onRewarded;  // zone id
    TextCallback onClosed;    // zone id
    TextCallback onError;     // message
  };

  virtual ~TapSellSdk() = default;

  // onSuccess gets the network's name, onFailure the error's text.
  virtual void Initialize(const std::string& appKey, TextCallback onSuccess, TextCallback onFailure) = 0;
  // Process-wide hooks told of every initialisation outcome; a later call replaces both.
  virtual void SetInitializationHooks(std::function<void()> onCustomSuccess,
                                      std::function<void()> onCustomFailure) = 0;
  // onResponse gets the response id to show, onError the request error's message.
  virtual void RequestRewardedAd(const std::string& zoneId, TextCallback onResponse,
                                 TextCallback onError) = 0;
  virtual void ShowAd(const std::string& zoneId, const std::string& responseId, ShowCallbacks callbacks) = 0;

  // The library the game uses: the one installed last, else the desktop one.
  static TapSellSdk& Shared();
  // Not owned; null restores the desktop library.
  static void SetShared(TapSellSdk* sdk);
};

}  // namespace platform
