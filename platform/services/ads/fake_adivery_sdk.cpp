/*
 * Records calls and plays scripted ad events to weakly held listeners. Show makes its placement
 * current and plays the next script synchronously through EmitClosed and EmitError, which report
 * that current placement. EmitLoaded instead names its own placement and marks it loaded.
 */
#include "platform/services/ads/fake_adivery_sdk.h"

namespace platform {

template <class F>
void FakeAdiverySdk::Tell(F&& f) {
  // Iterates over a copy, since a listener may register another one during the call.
  auto listeners = _listeners;
  for (auto& weak : listeners)
    if (auto listener = weak.lock()) f(*listener);
}

bool FakeAdiverySdk::IsLoaded(const std::string& placementId) const {
  auto it = _loaded.find(placementId);
  return it != _loaded.end() && it->second;
}

void FakeAdiverySdk::Show(const std::string& placementId) {
  shown.push_back(placementId);
  _placement = placementId;
  // The ad is used up before any event plays, so a listener that checks IsLoaded sees false.
  _loaded[placementId] = false;
  if (showScripts.empty()) return;
  auto script = std::move(showScripts.front());
  // Removed before playing, so a Show started from a callback takes the following script.
  showScripts.pop_front();
  for (const auto& event : script) {
    if (event.kind == Event::Closed)
      EmitClosed(event.rewarded);
    else
      EmitError(event.reason);
  }
}

void FakeAdiverySdk::EmitClosed(bool rewarded) {
  Tell([&](AdiveryListener& l) {
    if (l.onRewardedAdClosed) l.onRewardedAdClosed(_placement, rewarded);
  });
}

void FakeAdiverySdk::EmitError(const std::string& reason) {
  Tell([&](AdiveryListener& l) {
    if (l.onError) l.onError(_placement, reason);
  });
}

void FakeAdiverySdk::EmitLoaded(const std::string& placementId) {
  _loaded[placementId] = true;
  Tell([&](AdiveryListener& l) {
    if (l.onRewardedAdLoaded) l.onRewardedAdLoaded(placementId);
  });
}

int FakeAdiverySdk::LiveListenerCount() const {
  int count = 0;
  for (const auto& l : _listeners) count += !l.expired();
  return count;
}

}  // namespace platform
