/*
 * Records each call, stores its callbacks and plays scripted outcomes through them. Initialize,
 * RequestRewardedAd and ShowAd deliver through CompleteInitialization and the Emit methods, the
 * same ones a test can call later. The stored callbacks are not cleared after use, so an event can
 * be repeated until a newer call replaces them.
 */
#include "platform/services/ads/fake_tap_sell_sdk.h"

#include <utility>

namespace platform {

void FakeTapSellSdk::Initialize(const std::string& appKey, TextCallback onSuccess, TextCallback onFailure) {
  initializeKeys.push_back(appKey);
  _initSuccess = std::move(onSuccess);
  _initFailure = std::move(onFailure);
  // The callbacks are stored first because completion reads them from the members. Pending leaves
  // them waiting for a direct CompleteInitialization.
  if (initOutcome != InitOutcome::Pending) CompleteInitialization(initOutcome == InitOutcome::Succeed);
}

void FakeTapSellSdk::SetInitializationHooks(std::function<void()> onCustomSuccess,
                                            std::function<void()> onCustomFailure) {
  ++hookSets;
  _hookSuccess = std::move(onCustomSuccess);
  _hookFailure = std::move(onCustomFailure);
}

void FakeTapSellSdk::CompleteInitialization(bool success, const std::string& error) {
  if (success) {
    // The callback given to Initialize runs before the process-wide hook, on success and on
    // failure alike.
    if (_initSuccess) _initSuccess("TapSell");
    if (_hookSuccess) _hookSuccess();
  } else {
    if (_initFailure) _initFailure(error);
    if (_hookFailure) _hookFailure();
  }
}

void FakeTapSellSdk::RequestRewardedAd(const std::string& zoneId, TextCallback onResponse,
                                       TextCallback onError) {
  requestedZones.push_back(zoneId);
  _zone = zoneId;
  _onResponse = std::move(onResponse);
  _onRequestError = std::move(onError);
  // The default answer is built even when a queued outcome then replaces it, so the counter moves
  // with each request: after one scripted outcome, the next default id is response-2.
  RequestOutcome outcome{RequestOutcome::Respond, "response-" + std::to_string(_nextResponse++)};
  if (!requestOutcomes.empty()) {
    outcome = std::move(requestOutcomes.front());
    requestOutcomes.pop_front();
  }
  // A Pending outcome matches neither branch, so the request stays unanswered until an Emit call.
  if (outcome.kind == RequestOutcome::Respond)
    EmitResponse(outcome.text);
  else if (outcome.kind == RequestOutcome::Fail)
    EmitRequestError(outcome.text);
}

void FakeTapSellSdk::EmitResponse(const std::string& responseId) {
  if (_onResponse) _onResponse(responseId);
}

void FakeTapSellSdk::EmitRequestError(const std::string& message) {
  if (_onRequestError) _onRequestError(message);
}

void FakeTapSellSdk::ShowAd(const std::string& zoneId, const std::string& responseId,
                            ShowCallbacks callbacks) {
  shownResponses.push_back(responseId);
  _zone = zoneId;
  _show = std::move(callbacks);
  if (showScripts.empty()) return;
  auto script = std::move(showScripts.front());
  // Taken off the queue before it plays, so a show started from a callback uses the next script.
  showScripts.pop_front();
  for (const auto& event : script) Emit(event);
}

void FakeTapSellSdk::Emit(const ShowEvent& event) {
  // Copies: a callback may start the next play, which replaces the stored ones.
  ShowCallbacks show = _show;
  switch (event.kind) {
    case ShowEvent::Opened:
      if (show.onOpened) show.onOpened(_zone);
      break;
    case ShowEvent::Rewarded:
      if (show.onRewarded) show.onRewarded(_zone);
      break;
    case ShowEvent::Closed:
      if (show.onClosed) show.onClosed(_zone);
      break;
    case ShowEvent::Error:
      if (show.onError) show.onError(event.message);
      break;
  }
}

}  // namespace platform
