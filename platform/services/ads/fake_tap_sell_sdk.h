#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/services/ads/tap_sell_sdk.h"

namespace platform {

// A scriptable TapSell for tests. Scripted outcomes are delivered inside the call that asks for them;
// the Emit operations replay any event later (late or repeated events) to the callbacks of the last
// request and the last show.
class FakeTapSellSdk : public TapSellSdk {
 public:
  enum class InitOutcome { Succeed, Fail, Pending };
  struct RequestOutcome {
    enum Kind { Respond, Fail, Pending } kind = Respond;
    std::string text;  // the response id, or the error's message
  };
  struct ShowEvent {
    enum Kind { Opened, Rewarded, Closed, Error } kind;
    std::string message;  // for Error
  };
  // A whole video: opened, rewarded, closed.
  static std::vector<ShowEvent> Watched() {
    return {{ShowEvent::Opened, ""}, {ShowEvent::Rewarded, ""}, {ShowEvent::Closed, ""}};
  }
  static std::vector<ShowEvent> ClosedEarly() { return {{ShowEvent::Opened, ""}, {ShowEvent::Closed, ""}}; }
  static std::vector<ShowEvent> ShowFailed() { return {{ShowEvent::Error, "show failed"}}; }

  void Initialize(const std::string& appKey, TextCallback onSuccess, TextCallback onFailure) override;
  void SetInitializationHooks(std::function<void()> onCustomSuccess,
                              std::function<void()> onCustomFailure) override;
  void RequestRewardedAd(const std::string& zoneId, TextCallback onResponse, TextCallback onError) override;
  void ShowAd(const std::string& zoneId, const std::string& responseId, ShowCallbacks callbacks) override;

  // Outcomes of later calls; an empty request queue answers with a fresh response id, an empty show
  // queue leaves the show open (nothing happens until an Emit).
  InitOutcome initOutcome = InitOutcome::Succeed;
  std::deque<RequestOutcome> requestOutcomes;
  std::deque<std::vector<ShowEvent>> showScripts;

  void CompleteInitialization(bool success, const std::string& error = "init failed");
  void EmitResponse(const std::string& responseId);
  void EmitRequestError(const std::string& message);
  void Emit(const ShowEvent& event);

  std::vector<std::string> initializeKeys;
  int hookSets = 0;
  std::vector<std::string> requestedZones;
  std::vector<std::string> shownResponses;

 private:
  TextCallback _initSuccess, _initFailure;
  std::function<void()> _hookSuccess, _hookFailure;
  TextCallback _onResponse, _onRequestError;
  std::string _zone;
  ShowCallbacks _show;
  int _nextResponse = 1;
};

}  // namespace platform
