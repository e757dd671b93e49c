/*
 * Simulates both ad libraries on the desktop with timers and DesktopAdOverlay. Post starts a
 * coroutine that waits and then runs a callback, provided the library's _alive token still exists.
 * TapSell hands out one-use response ids, which ShowAd must receive back. Adivery instead tracks a
 * state per placement, Loading, Loaded, then Showing, and broadcasts events to weakly held
 * listeners; closing an ad starts the next load.
 */
#include "platform/services/ads/desktop_ads.h"

#include <algorithm>
#include <utility>

#include "platform/engine/task.h"
#include "platform/engine/world.h"
#include "platform/services/ads/desktop_ad_overlay.h"

namespace platform {
namespace {

// Ad libraries answer later, never inside the call that asked; this runs `f` after `seconds` (at the
// next frame for 0), unless the library that asked is gone by then.
engine::Task<> Later(double seconds, std::weak_ptr<bool> alive, std::function<void()> f) {
  // The parameters are taken by value so that the coroutine frame owns them during the wait;
  // references to the caller's arguments could dangle by the time it resumes.
  if (seconds > 0)
    co_await engine::Delay(static_cast<float>(seconds));
  else
    co_await engine::NextFrame();
  if (!alive.expired()) f();
}

void Post(double seconds, const std::shared_ptr<bool>& alive, std::function<void()> f) {
  engine::Spawn(Later(seconds, alive, std::move(f)));
}

}  // namespace

void DesktopTapSellSdk::Initialize(const std::string& appKey, TextCallback onSuccess,
                                   TextCallback onFailure) {
  // Whether the key is empty is decided now, but the hooks are read at delivery, so hooks set
  // after this call and before the next frame are still told. The call's own callback runs before
  // the hook.
  Post(0, _alive,
       [this, empty = appKey.empty(), onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
         if (empty) {
           _initialized = false;
           if (onFailure) onFailure("TapSell: no application key");
           if (_onCustomFailure) _onCustomFailure();
           return;
         }
         _initialized = true;
         if (onSuccess) onSuccess("TapSell");
         if (_onCustomSuccess) _onCustomSuccess();
       });
}

void DesktopTapSellSdk::SetInitializationHooks(std::function<void()> onCustomSuccess,
                                               std::function<void()> onCustomFailure) {
  _onCustomSuccess = std::move(onCustomSuccess);
  _onCustomFailure = std::move(onCustomFailure);
}

void DesktopTapSellSdk::RequestRewardedAd(const std::string& zoneId, TextCallback onResponse,
                                          TextCallback onError) {
  Post(_timings.requestSeconds, _alive,
       [this, zoneId, onResponse = std::move(onResponse), onError = std::move(onError)] {
         // Checked after the wait, not at the request, so a request made while initialisation is
         // still pending can succeed if that finishes first.
         if (!_initialized || zoneId.empty()) {
           if (onError) onError(_initialized ? "no zone" : "TapSell is not initialised");
           return;
         }
         // Ids run desktop-1, desktop-2 and so on; failed requests use up no number.
         std::string id = "desktop-" + std::to_string(_nextResponse++);
         _openResponses.push_back(id);
         if (onResponse) onResponse(id);
       });
}

void DesktopTapSellSdk::ShowAd(const std::string& zoneId, const std::string& responseId,
                               ShowCallbacks callbacks) {
  auto it = std::find(_openResponses.begin(), _openResponses.end(), responseId);
  if (it == _openResponses.end()) {
    Post(0, _alive, [onError = std::move(callbacks.onError)] {
      if (onError) onError("response is not valid");
    });
    return;
  }
  // The id is spent before the video starts, so showing the same response twice takes the error
  // path above.
  _openResponses.erase(it);
  // Must come before the move below, which hands the callbacks to a copy shared by the two overlay
  // closures.
  if (callbacks.onOpened) callbacks.onOpened(zoneId);
  auto shared = std::make_shared<ShowCallbacks>(std::move(callbacks));
  DesktopAdOverlay::Show(
      "TapSell", _timings.clipSeconds,
      [shared, zoneId] {
        if (shared->onRewarded) shared->onRewarded(zoneId);
      },
      [shared, zoneId](bool) {
        if (shared->onClosed) shared->onClosed(zoneId);
      });
}

template <class F>
void DesktopAdiverySdk::Tell(F&& f) {
  // Drops dead listeners, then walks a copy, because a callback may add a listener and so
  // reallocate the member vector. The lock keeps each listener alive during its own call.
  std::erase_if(_listeners, [](const std::weak_ptr<AdiveryListener>& l) { return l.expired(); });
  auto listeners = _listeners;
  for (auto& weak : listeners)
    if (auto listener = weak.lock()) f(*listener);
}

void DesktopAdiverySdk::Configure(const std::string& appId) {
  _configured = !appId.empty();
}

void DesktopAdiverySdk::Load(const std::string& placementId, double seconds) {
  // Marked at once, so a second prepare during the wait finds the entry and starts no second load.
  _placements[placementId] = Slot::Loading;
  Post(seconds, _alive, [this, placementId] {
    if (!_configured) {
      // Forgetting the placement lets a later prepare try again; a leftover Loading entry would
      // block it for good.
      _placements.erase(placementId);
      Tell([&](AdiveryListener& l) {
        if (l.onError) l.onError(placementId, "Adivery is not configured");
      });
      return;
    }
    _placements[placementId] = Slot::Loaded;
    Tell([&](AdiveryListener& l) {
      if (l.onRewardedAdLoaded) l.onRewardedAdLoaded(placementId);
    });
  });
}

void DesktopAdiverySdk::PrepareRewardedAd(const std::string& placementId) {
  // An entry in any state counts, so preparing a placement that is loaded or on screen does
  // nothing.
  if (_placements.count(placementId)) return;
  Load(placementId, _timings.loadSeconds);
}

void DesktopAdiverySdk::AddListener(std::shared_ptr<AdiveryListener> listener) {
  if (listener) _listeners.push_back(listener);
}

bool DesktopAdiverySdk::IsLoaded(const std::string& placementId) const {
  auto it = _placements.find(placementId);
  return it != _placements.end() && it->second == Slot::Loaded;
}

void DesktopAdiverySdk::Show(const std::string& placementId) {
  if (!IsLoaded(placementId)) {
    Post(0, _alive, [this, placementId] {
      Tell([&](AdiveryListener& l) {
        if (l.onError) l.onError(placementId, "no ad is loaded");
      });
    });
    return;
  }
  // From here IsLoaded is false, so another Show of this placement reports an error until the next
  // load is done.
  _placements[placementId] = Slot::Showing;
  std::weak_ptr<bool> alive = _alive;
  DesktopAdOverlay::Show("Adivery", _timings.clipSeconds, nullptr, [this, alive, placementId](bool rewarded) {
    // The overlay does not belong to this object and may outlast it, so the token is tested before
    // the captured this is used.
    if (alive.expired()) return;
    Tell([&](AdiveryListener& l) {
      if (l.onRewardedAdClosed) l.onRewardedAdClosed(placementId, rewarded);
    });
    // Like the library, the placement fetches its next ad by itself.
    Load(placementId, _timings.loadSeconds);
  });
}

}  // namespace platform
