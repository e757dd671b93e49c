#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "online/ads/adivery_config.h"
#include "online/ads/adivery_factory.h"
#include "platform/engine/log.h"

namespace online {

// The Adivery ad network: configured and its placements prepared once, when the app-wide container
// creates it; kept across a restart of the game.
class AdiveryManager {
 public:
  // Loads "AdiveryConfig" (blocking; a missing asset fails here), configures the library and prepares
  // the handlers.
  AdiveryManager();
  AdiveryManager(const AdiveryManager&) = delete;
  AdiveryManager& operator=(const AdiveryManager&) = delete;

  // Plays an ad of the kind T. A kind without a handler ends at once with onError.
  template <class T>
  void PlayAd(IAdiveryAdHandler::Callback onRewardedLoaded, IAdiveryAdHandler::Callback onClosed,
              IAdiveryAdHandler::Callback onError) {
    engine::Debug::Log("Play adivery ad");
    IAdiveryAdHandler* handler = _factory->GetAdiveryAdHandlers(std::type_index(typeid(T)));
    if (!handler) {
      if (onError) onError();
      return;
    }
    handler->PlayAdd(std::move(onRewardedLoaded), std::move(onClosed), std::move(onError));
  }

  AdiveryFactory& factory() { return *_factory; }

 private:
  std::shared_ptr<const AdiveryConfig> _config;
  std::unique_ptr<AdiveryFactory> _factory;
};

}  // namespace online
