#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

// What the store says about one product it sells.
struct SkuDetails {
  std::string title;
  std::string price;  // as the store writes it: its own digits, grouping and currency word
  std::string type;
  std::string description;
  std::string productId;
};

// A paid purchase. The token is the store's proof of it: it goes to the game server and nowhere else.
struct StorePurchase {
  std::string productId;
  std::string purchaseToken;
};

// The store's in-app billing as the game uses it: initialise with the market key, ask for the
// products' details, purchase, and (once the game has stored what it granted) consume by token; the
// purchases paid and not yet consumed can be asked for again at any time, also in a later run. Every
// answer arrives on the main thread, later than the call that asked, and may arrive late or twice.
class StoreBilling {
 public:
  struct Events {
    std::function<void(const std::vector<SkuDetails>&)> onSkuDetailsReceived;
    std::function<void(const std::string& error)> onSkuDetailsFailed;
    std::function<void(const StorePurchase&)> onPurchaseSucceeded;
    // Cancelled or failed; the text is the product id.
    std::function<void(const std::string& sku)> onPurchaseFailed;
  };
  using OwnedCallback = std::function<void(std::vector<StorePurchase>)>;
  using ConsumeCallback = std::function<void(bool consumed)>;

  virtual ~StoreBilling() = default;

  // Returns the id that Unsubscribe takes.
  int Subscribe(Events events);
  void Unsubscribe(int id);

  virtual void Initialize(const std::string& marketKey) = 0;
  virtual void QuerySkuDetails(const std::vector<std::string>& skus) = 0;
  virtual void Purchase(const std::string& sku) = 0;
  // The purchases paid and not consumed, oldest first.
  virtual void QueryPurchases(OwnedCallback done) = 0;
  // `done(true)` once the store no longer holds the purchase (consumed now or before).
  virtual void ConsumePurchase(const std::string& purchaseToken, ConsumeCallback done) = 0;

  // The store the game uses: the one installed last, else the desktop one.
  static StoreBilling& Shared();
  // Not owned; null restores the desktop store.
  static void SetShared(StoreBilling* billing);

 protected:
  // Tell every subscriber, in subscription order; one that unsubscribes meanwhile is not told.
  void RaiseSkuDetailsReceived(const std::vector<SkuDetails>& details);
  void RaiseSkuDetailsFailed(const std::string& error);
  void RaisePurchaseSucceeded(const StorePurchase& purchase);
  void RaisePurchaseFailed(const std::string& sku);

 private:
  template <class F>
  void Raise(F&& f);
  std::map<int, Events> _subscribers;
  int _nextId = 0;
};

}  // namespace platform
