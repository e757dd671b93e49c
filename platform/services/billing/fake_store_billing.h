#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/services/billing/store_billing.h"

namespace platform {

// A scriptable store for tests. Scripted outcomes are delivered inside the call that asks for them;
// a Pending outcome holds it until the test delivers it (late), and the Emit operations deliver any
// event at any time, also twice.
class FakeStoreBilling : public StoreBilling {
 public:
  enum class Outcome { Succeed, Fail, Pending };

  void Initialize(const std::string& marketKey) override;
  void QuerySkuDetails(const std::vector<std::string>& skus) override;
  // Succeed: a fresh token, the purchase joins `owned` and is reported; Fail: reported as failed
  // (a cancel reads the same to the game); Pending: nothing until the test emits.
  void Purchase(const std::string& sku) override;
  void QueryPurchases(OwnedCallback done) override;
  void ConsumePurchase(const std::string& purchaseToken, ConsumeCallback done) override;

  // Details answers: Succeed sends `catalogue`'s records for the asked SKUs, Fail an error.
  Outcome detailsOutcome = Outcome::Succeed;
  std::vector<SkuDetails> catalogue;
  std::deque<Outcome> purchaseOutcomes;  // empty: Succeed
  Outcome consumeOutcome = Outcome::Succeed;
  std::vector<StorePurchase> owned;

  using StoreBilling::RaisePurchaseFailed;
  using StoreBilling::RaisePurchaseSucceeded;
  using StoreBilling::RaiseSkuDetailsFailed;
  using StoreBilling::RaiseSkuDetailsReceived;
  // Pays for `sku` as the store would (a fresh token, kept in `owned`) and reports it.
  StorePurchase EmitPaid(const std::string& sku);
  // Finishes the consumes held by a Pending outcome.
  void CompletePendingConsumes(bool consumed);

  std::vector<std::string> initializeKeys;
  std::vector<std::vector<std::string>> detailQueries;
  std::vector<std::string> purchasedSkus;
  std::vector<std::string> consumedTokens;
  int consumeCalls = 0;

 private:
  struct HeldConsume {
    std::string token;
    ConsumeCallback done;
  };
  void Consume(const std::string& token, const ConsumeCallback& done, bool consumed);
  std::vector<HeldConsume> _heldConsumes;
  int _nextToken = 1;
};

}  // namespace platform
