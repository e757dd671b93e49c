#pragma once
#include "online/shop/purchase_validation_models.h"
#include "platform/engine/task.h"

namespace online {

class NakamaManager;

// The server's check of a store purchase. Stateless, so calls may overlap.
class NakamaShopManager {
 public:
  explicit NakamaShopManager(NakamaManager& gateway) : _gateway(gateway) {}

  // A failure to reach a client or session fails the task; every failure of the call itself reads as
  // an invalid purchase that the server did not answer (Answered false), so a server fault never
  // grants on its own and the caller can tell it from the server's refusal.
  engine::Task<PurchaseValidationResultModel> ValidatePurchase(PurchaseValidationRequestModel request);

 private:
  NakamaManager& _gateway;
};

}  // namespace online
