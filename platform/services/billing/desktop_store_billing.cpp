/*
 * Plays the store's part on the desktop, with the purchases file as the only record of what is
 * owned: a paid dialog adds an entry, QueryPurchases reads the list and ConsumePurchase removes by
 * token. Nothing is cached, so each step reads the file afresh. Initialize must come before
 * product queries and purchases can succeed, while the owned list works without it. Results go out
 * in a later frame or from the dialog's answer, and both paths first check that the store still
 * exists.
 */
#include "platform/services/billing/desktop_store_billing.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/task.h"
#include "platform/engine/world.h"
#include "platform/services/billing/desktop_store_dialog.h"
#include "platform/services/device/device_id.h"

namespace platform {

using nlohmann::json;

// The JSON library finds this by argument-dependent lookup, so it must stay in the namespace of
// SkuDetails. Absent keys take the defaults given here, but a value of the wrong type throws.
void from_json(const json& j, SkuDetails& d) {
  d.productId = j.value("productId", "");
  d.title = j.value("title", "");
  d.price = j.value("price", "");
  d.type = j.value("type", "inapp");
  d.description = j.value("description", "");
}

namespace {

struct Catalogue {
  std::vector<SkuDetails> products;
};
void from_json(const json& j, Catalogue& c) {
  if (j.contains("products")) j.at("products").get_to(c.products);
}

// Stores answer later, never inside the call that asked; `f` runs at the next frame unless the
// store is gone by then.
void Later(const std::shared_ptr<bool>& alive, std::function<void()> f) {
  // The task holds only a weak pointer, so waiting doesn't prolong the flag's life. The flag dies
  // with the store, and `f` usually captures the store's `this`, so the test must come before the
  // call.
  engine::Spawn([](std::weak_ptr<bool> alive, std::function<void()> f) -> engine::Task<> {
    co_await engine::NextFrame();
    if (!alive.expired()) f();
  }(alive, std::move(f)));
}

}  // namespace

// A catalogue that fails to load counts as empty: queries then find nothing and every purchase
// fails.
std::vector<SkuDetails> ReadDesktopStoreCatalogue() {
  try {
    return engine::World::Current().assets().Load<Catalogue>("DesktopStoreCatalogue")->products;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("Desktop store: no catalogue: ") + e.what());
    return {};
  }
}

DesktopStoreBilling::DesktopStoreBilling(std::filesystem::path purchasesFile)
    : _purchasesFile(std::move(purchasesFile)) {}

DesktopStoreBilling::~DesktopStoreBilling() = default;

void DesktopStoreBilling::Initialize(const std::string& marketKey) {
  // The desktop checks no signatures, so any key, even the placeholder, opens it.
  _initialized = true;
}

void DesktopStoreBilling::QuerySkuDetails(const std::vector<std::string>& skus) {
  Later(_alive, [this, skus] {
    // Tested when the answer is due, so an Initialize made later in the same frame still counts;
    // Purchase tests at the moment of the call.
    if (!_initialized) {
      RaiseSkuDetailsFailed("the store is not initialised");
      return;
    }
    std::vector<SkuDetails> found;
    // Walking the catalogue gives its order, not the caller's, and drops unknown ids: asking for
    // b, x, a from a catalogue of a, b, c yields a, b.
    for (const SkuDetails& d : ReadDesktopStoreCatalogue())
      if (std::find(skus.begin(), skus.end(), d.productId) != skus.end()) found.push_back(d);
    RaiseSkuDetailsReceived(found);
  });
}

void DesktopStoreBilling::Purchase(const std::string& sku) {
  const std::vector<SkuDetails> catalogue = ReadDesktopStoreCatalogue();
  auto it = std::find_if(catalogue.begin(), catalogue.end(),
                         [&](const SkuDetails& d) { return d.productId == sku; });
  // One purchase at a time, as the phone's store sheet; the store answers every other one with a failure.
  if (!_initialized || _dialogOpen || it == catalogue.end()) {
    Later(_alive, [this, sku] { RaisePurchaseFailed(sku); });
    return;
  }
  _dialogOpen = true;
  // The dialog can outlast the store, so its answer checks this weak copy before touching any
  // member.
  std::weak_ptr<bool> alive = _alive;
  DesktopStoreDialog::Show(it->title, it->price, [this, alive, sku](bool paid) {
    if (alive.expired()) return;
    // Cleared before any result is raised, so a handler can start the next purchase at once.
    _dialogOpen = false;
    if (!paid) {
      RaisePurchaseFailed(sku);
      return;
    }
    // The fresh token keeps two purchases of one product apart, so each can be consumed by itself.
    StorePurchase purchase{sku, NewDeviceId()};
    std::vector<StorePurchase> owned = ReadOwned();
    owned.push_back(purchase);
    // Saved before success is announced, so a purchase the game has heard of is already in the
    // file for QueryPurchases to find after a restart.
    if (!WriteOwned(owned)) {
      RaisePurchaseFailed(sku);
      return;
    }
    RaisePurchaseSucceeded(purchase);
  });
}

void DesktopStoreBilling::QueryPurchases(OwnedCallback done) {
  Later(_alive, [this, done = std::move(done)] {
    if (done) done(ReadOwned());
  });
}

void DesktopStoreBilling::ConsumePurchase(const std::string& purchaseToken, ConsumeCallback done) {
  Later(_alive, [this, purchaseToken, done = std::move(done)] {
    std::vector<StorePurchase> owned = ReadOwned();
    std::erase_if(owned, [&](const StorePurchase& p) { return p.purchaseToken == purchaseToken; });
    // The result tells whether the list was saved; an unknown token removes nothing and still
    // gives true.
    const bool consumed = WriteOwned(owned);
    if (done) done(consumed);
  });
}

std::vector<StorePurchase> DesktopStoreBilling::ReadOwned() const {
  std::ifstream in(_purchasesFile);
  // A file that can't be opened, as before the first purchase, means nothing is owned and brings
  // no warning.
  if (!in) return {};
  // With exceptions off, broken text yields a discarded value, which fails the array test below.
  json j = json::parse(in, nullptr, false);
  std::vector<StorePurchase> owned;
  if (!j.is_array()) {
    engine::Debug::LogWarning("Desktop store: the purchases file could not be read");
    return owned;
  }
  for (const json& p : j)
    if (p.is_object() && p.value("productId", "") != "" && p.value("purchaseToken", "") != "")
      owned.push_back({p["productId"].get<std::string>(), p["purchaseToken"].get<std::string>()});
  return owned;
}

bool DesktopStoreBilling::WriteOwned(const std::vector<StorePurchase>& owned) const {
  json j = json::array();
  for (const StorePurchase& p : owned)
    j.push_back({{"productId", p.productId}, {"purchaseToken", p.purchaseToken}});
  // Written beside and renamed over, so a kill leaves the old list or the new one.
  std::filesystem::path temp = _purchasesFile;
  temp += ".tmp";
  {
    // The inner block closes the stream before the rename, since some systems refuse to move an
    // open file. The folder must already exist, as nothing here creates it.
    std::ofstream out(temp, std::ios::trunc);
    out << j.dump(1);
    out.flush();
    if (!out) {
      engine::Debug::LogError("Desktop store: the purchases file could not be written");
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temp, _purchasesFile, error);
  if (error) engine::Debug::LogError("Desktop store: the purchases file could not be written");
  return !error;
}

}  // namespace platform
