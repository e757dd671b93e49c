/*
 * Plays the store in memory: each call is recorded, then answered from the scripted outcomes. Paid
 * purchases enter `owned` through EmitPaid and leave it through Consume, which both the immediate
 * and the held consumes go through.
 */
#include "platform/services/billing/fake_store_billing.h"

#include <algorithm>

namespace platform {

void FakeStoreBilling::Initialize(const std::string& marketKey) {
  initializeKeys.push_back(marketKey);
}

void FakeStoreBilling::QuerySkuDetails(const std::vector<std::string>& skus) {
  detailQueries.push_back(skus);
  if (detailsOutcome == Outcome::Pending) return;
  if (detailsOutcome == Outcome::Fail) {
    RaiseSkuDetailsFailed("details failed");
    return;
  }
  // Results follow the catalogue's order; unknown SKUs are left out, and no match still reports an
  // empty list.
  std::vector<SkuDetails> found;
  for (const SkuDetails& d : catalogue)
    if (std::find(skus.begin(), skus.end(), d.productId) != skus.end()) found.push_back(d);
  RaiseSkuDetailsReceived(found);
}

StorePurchase FakeStoreBilling::EmitPaid(const std::string& sku) {
  StorePurchase purchase{sku, "fake-token-" + std::to_string(_nextToken++)};
  // Stored before it is reported, so a handler that queries or consumes at once finds it.
  owned.push_back(purchase);
  RaisePurchaseSucceeded(purchase);
  return purchase;
}

void FakeStoreBilling::Purchase(const std::string& sku) {
  purchasedSkus.push_back(sku);
  Outcome outcome = Outcome::Succeed;
  // Each purchase uses up one scripted outcome: with {Fail, Pending} the first fails, the second
  // stays silent and the third succeeds.
  if (!purchaseOutcomes.empty()) {
    outcome = purchaseOutcomes.front();
    purchaseOutcomes.pop_front();
  }
  if (outcome == Outcome::Succeed)
    EmitPaid(sku);
  else if (outcome == Outcome::Fail)
    RaisePurchaseFailed(sku);
}

void FakeStoreBilling::QueryPurchases(OwnedCallback done) {
  if (done) done(owned);
}

void FakeStoreBilling::Consume(const std::string& token, const ConsumeCallback& done, bool consumed) {
  if (consumed) {
    // An unknown or already consumed token removes nothing, yet is still recorded and answered
    // with true.
    std::erase_if(owned, [&](const StorePurchase& p) { return p.purchaseToken == token; });
    consumedTokens.push_back(token);
  }
  if (done) done(consumed);
}

void FakeStoreBilling::ConsumePurchase(const std::string& purchaseToken, ConsumeCallback done) {
  ++consumeCalls;
  if (consumeOutcome == Outcome::Pending) {
    _heldConsumes.push_back({purchaseToken, std::move(done)});
    return;
  }
  Consume(purchaseToken, done, consumeOutcome == Outcome::Succeed);
}

void FakeStoreBilling::CompletePendingConsumes(bool consumed) {
  // Taken out first, so a callback that starts another held consume adds to a fresh list, not the
  // one being walked.
  auto held = std::move(_heldConsumes);
  _heldConsumes.clear();
  for (auto& h : held) Consume(h.token, h.done, consumed);
}

}  // namespace platform
