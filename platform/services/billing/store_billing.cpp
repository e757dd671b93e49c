/*
 * Keeps the subscribers of a store and hands each event to them, and picks the store that the game
 * shares. The Raise functions for the single events differ only in the handler they call; Raise
 * does the walking.
 */
#include "platform/services/billing/store_billing.h"

#include <filesystem>

#include "platform/services/billing/desktop_store_billing.h"

namespace platform {
namespace {

// Not owned: an installed store must be replaced or reset with null before it is destroyed.
StoreBilling* gShared = nullptr;

}  // namespace

int StoreBilling::Subscribe(Events events) {
  // Ids start at 1 and only grow, so the map's key order is the subscription order.
  _subscribers[++_nextId] = std::move(events);
  return _nextId;
}

void StoreBilling::Unsubscribe(int id) {
  _subscribers.erase(id);
}

template <class F>
void StoreBilling::Raise(F&& f) {
  // Walking a copy of the ids lets handlers change the map. If 1 removes 2 out of {1, 2, 3}, 2 is
  // skipped and 3 still told; one added meanwhile waits for the next event.
  std::vector<int> ids;
  for (const auto& [id, events] : _subscribers) ids.push_back(id);
  for (int id : ids) {
    auto it = _subscribers.find(id);
    if (it == _subscribers.end()) continue;
    Events events = it->second;  // a handler may unsubscribe itself
    f(events);
  }
}

void StoreBilling::RaiseSkuDetailsReceived(const std::vector<SkuDetails>& details) {
  Raise([&](Events& e) {
    if (e.onSkuDetailsReceived) e.onSkuDetailsReceived(details);
  });
}
void StoreBilling::RaiseSkuDetailsFailed(const std::string& error) {
  Raise([&](Events& e) {
    if (e.onSkuDetailsFailed) e.onSkuDetailsFailed(error);
  });
}
void StoreBilling::RaisePurchaseSucceeded(const StorePurchase& purchase) {
  Raise([&](Events& e) {
    if (e.onPurchaseSucceeded) e.onPurchaseSucceeded(purchase);
  });
}
void StoreBilling::RaisePurchaseFailed(const std::string& sku) {
  Raise([&](Events& e) {
    if (e.onPurchaseFailed) e.onPurchaseFailed(sku);
  });
}

StoreBilling& StoreBilling::Shared() {
  // Without a data folder of its own (tests that install none), the desktop store keeps its purchases
  // beside the working directory's.
  static DesktopStoreBilling desktop(std::filesystem::path("store_purchases.json"));
  return gShared ? *gShared : desktop;
}

void StoreBilling::SetShared(StoreBilling* billing) {
  gShared = billing;
}

}  // namespace platform
