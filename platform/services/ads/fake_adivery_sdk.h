#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ads/adivery_sdk.h"

namespace platform {

// A scriptable Adivery for tests. Whether a placement is loaded is set by the test; a show consumes
// the loaded ad and plays the next scripted events inside the call; the Emit operations send any
// event to the listeners at any later moment (late or repeated events).
class FakeAdiverySdk : public AdiverySdk {
 public:
  struct Event {
    enum Kind { Closed, Error } kind;
    bool rewarded = false;  // for Closed
    std::string reason;     // for Error
  };
  static std::vector<Event> Watched() { return {{Event::Closed, true, ""}}; }
  static std::vector<Event> ClosedEarly() { return {{Event::Closed, false, ""}}; }
  static std::vector<Event> Failed() { return {{Event::Error, false, "playback failed"}}; }

  void Configure(const std::string& appId) override { configuredAppIds.push_back(appId); }
  void PrepareRewardedAd(const std::string& placementId) override { prepared.push_back(placementId); }
  void AddListener(std::shared_ptr<AdiveryListener> listener) override { _listeners.push_back(listener); }
  bool IsLoaded(const std::string& placementId) const override;
  void Show(const std::string& placementId) override;

  void SetLoaded(const std::string& placementId, bool loaded) { _loaded[placementId] = loaded; }
  void EmitClosed(bool rewarded);
  void EmitError(const std::string& reason);
  void EmitLoaded(const std::string& placementId);
  int LiveListenerCount() const;

  std::deque<std::vector<Event>> showScripts;
  std::vector<std::string> configuredAppIds;
  std::vector<std::string> prepared;
  std::vector<std::string> shown;

 private:
  template <class F>
  void Tell(F&& f);
  std::map<std::string, bool> _loaded;
  std::string _placement;
  std::vector<std::weak_ptr<AdiveryListener>> _listeners;
};

}  // namespace platform
