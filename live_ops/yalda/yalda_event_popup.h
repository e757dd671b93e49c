#pragma once
#include <memory>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "live_ops/yalda/yalda_remote_data_model.h"

namespace platform {
class ParticleSystem;
}

namespace live_ops {

class YaldaAuthenticatePopup;
class YaldaMainPopup;
class YaldaResultPopup;
struct YaldaEventConfig;

// The seasonal event's popup: the phone verification tab until the player is verified, then the final
// results once the server has published them, else the main tab. Opening it also attaches the core
// game's observer of event levels.
class YaldaEventPopup : public foundation::BasePopupController {
 public:
  static constexpr const char* PopupKey = "YaldaEventPopup";
  static constexpr const char* InfoPopupKey = "YaldaInfoPopup";

  engine::Ref<YaldaAuthenticatePopup> authenticatePopup;
  engine::Ref<YaldaMainPopup> mainPopup;
  engine::Ref<YaldaResultPopup> yaldaResultPopup;
  // The greeting of a player's first opening in a run, played one effect after another.
  std::vector<engine::Ref<platform::ParticleSystem>> confettiParticle;
  int startDelay = 0;
  // One per effect, in milliseconds; a shorter list ends the greeting at its first missing entry.
  std::vector<int> pauseDelay;

  void Setup(YaldaRemoteDataModel model);
  void ShowAuthenticateTab();
  void ShowMainTab();
  void ShowResultTab();
  void DeActiveAllTabs();
  void OnAuthenticationSuccess();
  engine::Task<> PlayConfettiSequenceAsync();
  void OnWin() {}
  void OnLose() {}

  // Opens the info popup at the front of the queue.
  static void ShowInfoPopup();

 private:
  YaldaRemoteDataModel _remoteDataModel;
  std::shared_ptr<YaldaEventConfig> _config;
};

}  // namespace live_ops
