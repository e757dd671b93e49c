/*
 * Builds the rewarded-video handler and stores it under its class, which is the key callers look
 * it up by; calling Initialize again replaces the handler and destroys the previous one.
 */
#include "online/ads/adivery_factory.h"

#include "online/ads/adivery_rewarded_ad.h"

namespace online {

void AdiveryFactory::Initialize(const AdiveryConfig& config) {
  auto rewarded = std::make_unique<AdiveryRewardedAd>();
  rewarded->Initialize(config);
  _adiveryAdHandlers[std::type_index(typeid(AdiveryRewardedAd))] = std::move(rewarded);
}

IAdiveryAdHandler* AdiveryFactory::GetAdiveryAdHandlers(std::type_index kind) const {
  auto it = _adiveryAdHandlers.find(kind);
  return it == _adiveryAdHandlers.end() ? nullptr : it->second.get();
}

}  // namespace online
