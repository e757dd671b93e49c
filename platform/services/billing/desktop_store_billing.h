#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/billing/store_billing.h"

namespace platform {

// The desktop's store: a local catalogue of products (the config asset "DesktopStoreCatalogue", with
// titles and prices written as the store writes them), a dialog in the game window for every
// purchase (DesktopStoreDialog: buy or cancel), and the paid, unconsumed purchases kept in a file in
// the player's data folder, as a phone's store app keeps them across runs. Each purchase gets a fresh
// random token.
class DesktopStoreBilling : public StoreBilling {
 public:
  explicit DesktopStoreBilling(std::filesystem::path purchasesFile);
  ~DesktopStoreBilling() override;

  void Initialize(const std::string& marketKey) override;
  void QuerySkuDetails(const std::vector<std::string>& skus) override;
  void Purchase(const std::string& sku) override;
  void QueryPurchases(OwnedCallback done) override;
  void ConsumePurchase(const std::string& purchaseToken, ConsumeCallback done) override;

 private:
  std::vector<StorePurchase> ReadOwned() const;
  bool WriteOwned(const std::vector<StorePurchase>& owned) const;
  std::filesystem::path _purchasesFile;
  bool _initialized = false;
  bool _dialogOpen = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The catalogue's form: {"products": [{"productId", "title", "price", "type", "description"}]}.
std::vector<SkuDetails> ReadDesktopStoreCatalogue();

}  // namespace platform
