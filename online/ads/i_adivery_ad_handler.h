/*
 * Lets the factory own handlers of different ad kinds, and the manager play them, without knowing
 * their concrete classes.
 */
#pragma once
#include <functional>

#include "online/ads/adivery_config.h"

namespace online {

// One kind of Adivery ad.
class IAdiveryAdHandler {
 public:
  using Callback = std::function<void()>;
  virtual ~IAdiveryAdHandler() = default;
  virtual void Initialize(const AdiveryConfig& config) = 0;
  virtual void PlayAdd(Callback onRewarded, Callback onClosed, Callback onError) = 0;
};

}  // namespace online
