/*
 * Shows one of three tabs in the event popup and moves the player between them. Setup stores the
 * state and configuration, picks the tab and attaches the win and lose observer. Each tab gets
 * callbacks that reach the popup through a Ref, since a tab's work may end after the popup is
 * gone. Successful verification leads to the info popup, and closing that one opens the main tab.
 */
#include "live_ops/yalda/yalda_event_popup.h"

#include <exception>
#include <string>

#include "core_game/end_game/end_game_notifier.h"
#include "core_game/end_game/yalda_observer.h"
#include "core_game/services/core_game_services.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/async_utils.h"
#include "live_ops/events/event_kit.h"
#include "live_ops/yalda/yalda_authenticate_popup.h"
#include "live_ops/yalda/yalda_event_config.h"
#include "live_ops/yalda/yalda_event_container.h"
#include "live_ops/yalda/yalda_main_popup.h"
#include "live_ops/yalda/yalda_result_popup.h"
#include "live_ops/yalda/yalda_token_generator.h"
#include "platform/engine/log.h"
#include "platform/media/particle_system.h"

namespace live_ops {

namespace {

// Read from local preferences, where a missing entry counts as not verified.
bool IsVerified() {
  return foundation::PrefManager::LoadBool(YaldaTokenGenerator::AuthenticatedToken(), false);
}

// Activates the tab before its caller sets it up. Returns null for an absent tab, and the caller
// then stops with all tabs hidden.
template <class Tab>
Tab* ShowTab(const engine::Ref<Tab>& tab) {
  Tab* shown = tab.Get();
  if (shown) shown->gameObject().SetActive(true);
  return shown;
}

}  // namespace

void YaldaEventPopup::Setup(YaldaRemoteDataModel model) {
  _remoteDataModel = model;
  _config = ActiveEventConfig<YaldaEventConfig>();
  // Verification comes before results: an unverified player gets the verification tab even when
  // ShouldShowResult is set.
  if (!IsVerified())
    ShowAuthenticateTab();
  else if (model.ShouldShowResult)
    ShowResultTab();
  else
    ShowMainTab();
  // The notifier keeps the first observer of the run; the observer's work does not depend on the popup.
  auto observer = std::make_shared<core_game::YaldaObserver>([] {}, [] {});
  core_game::EndGameNotifier& notifier = *core_game::CoreGameServices::EndGameNotifier();
  // One observer object serves both outcomes.
  notifier.AttachWinObserver(observer);
  notifier.AttachLoseObserver(observer);
}

void YaldaEventPopup::ShowAuthenticateTab() {
  DeActiveAllTabs();
  YaldaAuthenticatePopup* tab = ShowTab(authenticatePopup);
  if (!tab) return;
  engine::Ref<YaldaEventPopup> self(this);
  tab->Setup(
      [self] {
        if (YaldaEventPopup* popup = self.Get()) popup->Close();
      },
      [self] {
        if (YaldaEventPopup* popup = self.Get()) popup->OnAuthenticationSuccess();
      });
  // The menu button clears IsFirstTimeInSession after Setup returns, so the flag is still set here
  // when the popup first opens by itself.
  if (!IsVerified() && YaldaEventContainer::Storage().IsFirstTimeInSession)
    engine::Spawn(this, PlayConfettiSequenceAsync());
}

void YaldaEventPopup::ShowMainTab() {
  DeActiveAllTabs();
  YaldaMainPopup* tab = ShowTab(mainPopup);
  if (!tab) return;
  engine::Ref<YaldaEventPopup> self(this);
  engine::Spawn(tab, tab->Setup([self] {
    if (YaldaEventPopup* popup = self.Get()) popup->Close();
  }));
}

void YaldaEventPopup::ShowResultTab() {
  DeActiveAllTabs();
  YaldaResultPopup* tab = ShowTab(yaldaResultPopup);
  if (!tab) return;
  engine::Ref<YaldaEventPopup> self(this);
  // Passes on the configuration stored by Setup, so Setup has to run before this tab is shown.
  engine::Spawn(tab, tab->Setup(_config, [self] {
    if (YaldaEventPopup* popup = self.Get()) popup->Close();
  }));
}

void YaldaEventPopup::DeActiveAllTabs() {
  if (auto* tab = authenticatePopup.Get()) tab->gameObject().SetActive(false);
  if (auto* tab = mainPopup.Get()) tab->gameObject().SetActive(false);
  if (auto* tab = yaldaResultPopup.Get()) tab->gameObject().SetActive(false);
}

void YaldaEventPopup::OnAuthenticationSuccess() {
  foundation::BasePopupController* info =
      foundation::FoundationServices::PopupManager()->ShowPopupByForce<foundation::BasePopupController>(
          InfoPopupKey);
  if (!info) return;
  engine::Ref<YaldaEventPopup> self(this);
  // The info popup's own close handler is kept and runs before the main tab appears; assigning
  // OnClose directly would lose it.
  std::function<void()> before = std::move(info->OnClose);
  info->OnClose = [self, before] {
    if (before) before();
    if (YaldaEventPopup* popup = self.Get()) popup->ShowMainTab();
  };
}

void YaldaEventPopup::ShowInfoPopup() {
  foundation::FoundationServices::PopupManager()->ShowPopupByForce<foundation::BasePopupController>(
      InfoPopupKey);
}

engine::Task<> YaldaEventPopup::PlayConfettiSequenceAsync() {
  // Delays are set in milliseconds but waited in seconds: a startDelay of 500 waits 0.5 seconds.
  co_await foundation::AsyncUtils::WaitForSecondsAsync(static_cast<float>(startDelay) / 1000.f);
  // Stops at the shorter list: three effects with pauses of 200 and 300 play only the first two.
  for (size_t i = 0; i < confettiParticle.size() && i < pauseDelay.size(); ++i) {
    if (platform::ParticleSystem* effect = confettiParticle[i].Get()) {
      effect->gameObject().SetActive(true);
      effect->Play();
    }
    // Waited even when the effect is absent, so a gap in the list does not shift the timing of
    // later effects.
    co_await foundation::AsyncUtils::WaitForSecondsAsync(static_cast<float>(pauseDelay[i]) / 1000.f);
  }
}

}  // namespace live_ops
