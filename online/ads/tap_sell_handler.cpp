/*
 * Plays TapSell rewarded videos in two steps: a request for an ad, then a show using the response
 * id that the request brings back. The callbacks of both steps share one Play object, which lets
 * only the first outcome through to the caller. Library setup is attempted before each request
 * until success is reported, and the message helpers open a text popup.
 */
#include "online/ads/tap_sell_handler.h"

#include <memory>
#include <utility>

#include "foundation/popups/popup_manager.h"
#include "foundation/popups/text_popup.h"
#include "foundation/services/foundation_services.h"
#include "online/ads/tap_sell_config.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/services/ads/tap_sell_sdk.h"

namespace online {
namespace {

using engine::Debug;

// One video's callbacks. The first of rewarded, closed and error ends the play; whatever the
// library sends after that (the close that follows a reward, a repeated or late event) reaches nothing.
struct Play {
  TapSellHandler::Callback onComplete, onFailure, onClose;
  bool ended = false;

  // The member pointer names the outcome to run. For a reward followed by a close, the first call
  // runs onComplete and sets ended, and the second returns at once.
  void End(TapSellHandler::Callback Play::*which) {
    if (ended) return;
    ended = true;
    // Taken out before all three are cleared, which releases whatever the callbacks captured even
    // while the library still holds this Play; the chosen one runs last.
    auto callback = std::move(this->*which);
    onComplete = onFailure = onClose = nullptr;
    if (callback) callback();
  }
};

}  // namespace

std::string TapSellHandler::_key;
std::string TapSellHandler::_zoneId;
bool TapSellHandler::_initialized = false;

void TapSellHandler::Init() {
  if (_initialized) return;
  auto config = engine::World::Current().assets().Load<TapSellConfig>("TapSellConfig");
  _key = config->key;
  _zoneId = config->zoneId;
  auto& sdk = platform::TapSellSdk::Shared();
  sdk.Initialize(
      _key, [](const std::string& network) { Debug::Log(network + " Initialized Successfully."); },
      [](const std::string& error) { Debug::Log(error); });
  Debug::Log("Try to InitializeTapSellSdk");
  // Only these hooks change the flag during play, so Init returning does not mean the library is
  // ready, and a reported failure makes the next play run the setup again.
  sdk.SetInitializationHooks([] { _initialized = true; }, [] { _initialized = false; });
}

void TapSellHandler::PlayAdd(Callback onComplete, Callback onFailure, Callback onClose) {
  // Shared because the request's and the video's callbacks outlive this call; each lambda that can
  // end the play keeps it alive.
  auto play = std::make_shared<Play>();
  play->onComplete = std::move(onComplete);
  play->onFailure = std::move(onFailure);
  play->onClose = std::move(onClose);
  // The request below is sent without waiting for setup to succeed; a failure reported for it ends
  // the play through onFailure.
  Init();
  auto& sdk = platform::TapSellSdk::Shared();
  const std::string zoneId = _zoneId;
  sdk.RequestRewardedAd(
      zoneId,
      [play, zoneId](const std::string& responseId) {
        Debug::Log("on response " + responseId);
        Debug::Log("0003 ");
        // A second answer to the same request must not show a second video.
        if (play->ended) return;
        platform::TapSellSdk::ShowCallbacks show;
        show.onOpened = [](const std::string& zone) {
          Debug::Log("onOpenAd " + zone);
          Debug::Log("0002 ");
        };
        show.onRewarded = [play](const std::string& zone) {
          Debug::Log("onReward " + zone);
          Debug::Log("00022 ");
          play->End(&Play::onComplete);
        };
        show.onClosed = [play](const std::string& zone) {
          Debug::Log("onCloseAd " + zone);
          Debug::Log("0002222 ");
          play->End(&Play::onClose);
        };
        show.onError = [play](const std::string& message) {
          Debug::Log("onError " + message);
          Debug::Log("00022222222 ");
          play->End(&Play::onFailure);
        };
        platform::TapSellSdk::Shared().ShowAd(zoneId, responseId, std::move(show));
      },
      [play](const std::string& message) {
        Debug::Log("Error " + message);
        Debug::Log("00033 ");
        play->End(&Play::onFailure);
      });
}

void TapSellHandler::ShowError(Callback returnAction) {
  ShowMessage("پخش ویدیو با خطا مواجه شد!!", std::move(returnAction));
}

void TapSellHandler::ShowCloseVideo(Callback returnAction) {
  ShowMessage("ویدیو رو کامل ندیدی!!", std::move(returnAction));
}

void TapSellHandler::ShowMessage(const std::string& text, Callback returnAction) {
  auto* popup = foundation::FoundationServices::PopupManager()->ShowPopup<foundation::TextPopup>("TextPopup");
  if (!popup) return;
  popup->ChangeTitle("خطا!!");
  popup->ChangeText(text);
  // With no action given, the popup's own OnClose is left as it was.
  if (returnAction) popup->OnClose = std::move(returnAction);
}

// Clears only this class's state; the library and its hooks are not touched.
void TapSellHandler::ResetForTests() {
  _key.clear();
  _zoneId.clear();
  _initialized = false;
}

}  // namespace online
