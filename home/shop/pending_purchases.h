#pragma once
#include <optional>
#include <string>
#include <vector>

#include "home/payment/product.h"

namespace home {

// A paid purchase the game has not finished with: written when the store reports it, before anything
// else happens, so that a kill at any later point leaves a record to settle at the next start. It is
// granted at most once (its grant and `granted` land in one commit), consumed at the store only after
// that (or after the server refused it), and dropped once the store has consumed it.
struct PendingPurchase {
  std::string token;
  payment::Product product;  // as the purchase began with it; its price a plain number
  bool granted = false;
};

// The records, kept in the preferences store under one key written whole. They belong to this device
// and its store, so they stay out of the key registry and the cloud copy: a restore on another device
// must never validate and grant a purchase again. Digests of the tokens granted lately are kept too,
// so a store event repeated after the record is gone grants nothing.
class PendingPurchases {
 public:
  static constexpr const char* Key = "PendingPurchases";
  static constexpr size_t kGrantedKept = 64;

  static std::vector<PendingPurchase> Load();
  static std::optional<PendingPurchase> Find(const std::string& token);
  // Adds the record; false (and nothing written) when its token already has one or was granted.
  static bool Add(const PendingPurchase& purchase);
  static void MarkGranted(const std::string& token);
  static void Remove(const std::string& token);
  static bool WasGranted(const std::string& token);
  // The one-way digest that stands for a token wherever it must be named (analytics, this store).
  static std::string Digest(const std::string& token);
};

}  // namespace home
