#pragma once
#include <functional>
#include <string>

namespace online {

// The one entry point for rewarded videos. Plays alternate between the two networks, one network per
// call whatever the outcome, and every play ends in exactly one of its three callbacks: rewarded
// (watched to the end), closed (closed early) or error (nothing could be shown).
class AdvPlayer {
 public:
  using Callback = std::function<void()>;

  static const std::string TapSellAdServiceToken;

  static void PlayRewardedVideo(Callback onRewardedLoaded, Callback onClosed, Callback onError);
  static void PlayTapSellRewardedVideo(Callback onRewardedLoaded, Callback onClosed, Callback onError);
  static void PlayAdiveryRewardedVideo(Callback onRewardedLoaded, Callback onClosed, Callback onError);
};

}  // namespace online
