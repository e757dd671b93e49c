#pragma once
#include <memory>

#include "platform/engine/object.h"

namespace online {
class AbTestManager;
class AdiveryManager;
class AnalyticsWrapper;
class GameRecoveryManager;
class NakamaManager;
class PhoneAuthenticationContainer;
class RemoteConfigManager;

// The online services as this layer (and those above it) read them: the same fields the composition
// root's containers hand out, kept here so that online needs nothing above it. Writing a field replaces
// it for every reader.
class OnlineServices {
 public:
  struct Fields {
    std::shared_ptr<online::NakamaManager> nakamaManager;
    std::shared_ptr<online::RemoteConfigManager> remoteConfigManager;
    std::shared_ptr<online::AbTestManager> abTestManager;
    std::shared_ptr<online::AdiveryManager> adiveryManager;
    std::shared_ptr<online::AnalyticsWrapper> analyticsWrapper;
    std::shared_ptr<online::GameRecoveryManager> gameRecoveryManager;
    std::shared_ptr<online::PhoneAuthenticationContainer> phoneAuthenticationContainer;
  };

  // MainContainer's: the first read of any has the composition root make all the services.
  static std::shared_ptr<online::NakamaManager>& NakamaManager();
  static std::shared_ptr<online::RemoteConfigManager>& RemoteConfigManager();
  static std::shared_ptr<online::AbTestManager>& AbTestManager();
  static std::shared_ptr<online::AdiveryManager>& AdiveryManager();
  static std::shared_ptr<online::AnalyticsWrapper>& AnalyticsWrapper();

  // MainMenuContainer's, made with the main menu; reading them makes nothing.
  static std::shared_ptr<online::GameRecoveryManager>& GameRecoveryManager();
  static std::shared_ptr<online::PhoneAuthenticationContainer>& PhoneAuthenticationContainer();

  // For the composition root: the fields themselves (reading them makes nothing).
  static Fields& Storage();
};

}  // namespace online
