#include "home/payment/payment_wrapper.h"

#include <algorithm>

#include "home/payment/myket_payment.h"
#include "home/payment/payment_container.h"
#include "platform/engine/log.h"

namespace payment {

void PaymentWrapper::Awake() {
  PaymentContainer::PaymentWrapper() = this;
}

void PaymentWrapper::Start() {
  auto* kit = gameObject().AddComponent<MyketPayment>();
  _kit = kit;
  kit->Initialize();
}

void PaymentWrapper::OnDestroy() {
  auto& field = PaymentContainer::PaymentWrapper();
  if (field.Get() == this) field = {};
}

int PaymentWrapper::RegisterOnPurchaseAttempt(AttemptCallback callback) {
  return _onAttempt.AddListener(std::move(callback));
}
int PaymentWrapper::RegisterOnPurchaseSuccess(ResultCallback callback) {
  return _onSuccess.AddListener(std::move(callback));
}
int PaymentWrapper::RegisterOnPurchaseFailed(ResultCallback callback) {
  return _onFailed.AddListener(std::move(callback));
}

int PaymentWrapper::RegisterPurchaseGate(std::function<bool()> mayStart) {
  _gates.emplace_back(++_nextGate, std::move(mayStart));
  return _nextGate;
}

void PaymentWrapper::RemovePurchaseGate(int id) {
  std::erase_if(_gates, [id](const auto& gate) { return gate.first == id; });
}

void PaymentWrapper::PurchaseProduct(const Product& product) {
  if (!_kit) {
    engine::Debug::LogWarning("A purchase was asked for before the store kit started");
    return;
  }
  // A second tap while the store's sheet is open, or while the game settles a purchase, starts nothing.
  if (_kit->IsPurchasing()) return;
  for (const auto& [id, mayStart] : std::vector(_gates))
    if (mayStart && !mayStart()) {
      engine::Debug::Log("A purchase waits for the one before it");
      return;
    }
  _onAttempt.Invoke(product);
  // The lists as they are now: a handler registered later hears of the next purchase.
  _kit->Purchase(product, _onSuccess, _onFailed);
}

}  // namespace payment
