#pragma once
#include <functional>
#include <string>
#include <vector>

#include "home/payment/i_payment_kit.h"
#include "platform/engine/game_object.h"

namespace payment {

// The scene's store access: owns the store kit (made when it starts) and relays every purchase's
// attempt, success and failure to the callbacks the game registered. Each registration returns an
// id, so whoever registered removes its own callbacks and only those.
class PaymentWrapper : public engine::Component {
 public:
  using AttemptCallback = std::function<void(const Product&)>;
  using ResultCallback = std::function<void(const PurchaseModel&)>;

  // Starts a purchase, unless one is open at the store or a registered gate holds purchases back
  // (the game is still settling an earlier one); then nothing happens.
  void PurchaseProduct(const Product& product);

  int RegisterOnPurchaseAttempt(AttemptCallback callback);
  int RegisterOnPurchaseSuccess(ResultCallback callback);
  int RegisterOnPurchaseFailed(ResultCallback callback);
  // Purchases start only while every gate answers true.
  int RegisterPurchaseGate(std::function<bool()> mayStart);
  void RemoveOnPurchaseAttempt(int id) { _onAttempt.RemoveListener(id); }
  void RemoveOnPurchaseSuccess(int id) { _onSuccess.RemoveListener(id); }
  void RemoveOnPurchaseFailed(int id) { _onFailed.RemoveListener(id); }
  void RemovePurchaseGate(int id);
  void ResetOnPurchaseAttempt() { _onAttempt.RemoveAllListeners(); }
  void ResetOnPurchaseSuccess() { _onSuccess.RemoveAllListeners(); }
  void ResetOnPurchaseFailed() { _onFailed.RemoveAllListeners(); }

  // Null until the wrapper has started.
  IPaymentKit* Kit() const { return _kit; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  IPaymentKit* _kit = nullptr;
  engine::UnityEvent<const Product&> _onAttempt;
  PurchaseCallbacks _onSuccess;
  PurchaseCallbacks _onFailed;
  std::vector<std::pair<int, std::function<bool()>>> _gates;
  int _nextGate = 0;
};

}  // namespace payment
