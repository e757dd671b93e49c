#pragma once
#include <map>
#include <memory>
#include <typeindex>

#include "online/ads/adivery_config.h"
#include "online/ads/i_adivery_ad_handler.h"

namespace online {

// The Adivery ad handlers by kind (the handler's class); only the rewarded video is registered.
class AdiveryFactory {
 public:
  void Initialize(const AdiveryConfig& config);
  // Null for a kind that is not registered.
  IAdiveryAdHandler* GetAdiveryAdHandlers(std::type_index kind) const;
  template <class T>
  T* GetAdiveryAdHandlers() const {
    return static_cast<T*>(GetAdiveryAdHandlers(std::type_index(typeid(T))));
  }

 private:
  std::map<std::type_index, std::unique_ptr<IAdiveryAdHandler>> _adiveryAdHandlers;
};

}  // namespace online
