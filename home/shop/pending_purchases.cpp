/*
 * Keeps the paid purchases still to be finished, and digests of tokens granted lately, in one JSON
 * text in the preferences. Each change reads the whole text, edits it and writes it back, and no
 * copy is held in memory between calls. A record enters through Add, is flagged by MarkGranted and
 * leaves through Remove, while its digest stays behind to stop a second grant.
 */
#include "home/shop/pending_purchases.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/player_data/public_id.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace home {
namespace {

using nlohmann::json;

engine::PrefsStore& Store() {
  return engine::World::Current().prefs();
}

json Read() {
  const std::string text = Store().GetString(PendingPurchases::Key, "");
  // Parsing without exceptions turns broken text into a discarded value, which is no object and so
  // falls into the reset below. An empty text is the normal first run and logs nothing.
  json j = text.empty() ? json::object() : json::parse(text, nullptr, false);
  if (!j.is_object()) {
    engine::Debug::LogError("The pending purchases could not be read");
    j = json::object();
  }
  // Both arrays exist after this, which the callers rely on when they index them without a check.
  if (!j.contains("pending") || !j["pending"].is_array()) j["pending"] = json::array();
  if (!j.contains("granted") || !j["granted"].is_array()) j["granted"] = json::array();
  return j;
}

void Write(const json& j) {
  Store().SetString(PendingPurchases::Key, j.dump());
  Store().Save();
}

std::optional<PendingPurchase> FromJson(const json& r) {
  if (!r.is_object() || !r.contains("token") || !r["token"].is_string()) return std::nullopt;
  PendingPurchase p;
  p.token = r["token"].get<std::string>();
  // A record without a usable token can be neither checked nor consumed, so Load skips it.
  if (p.token.empty()) return std::nullopt;
  if (r.contains("product") && r["product"].is_object()) p.product = r["product"].get<payment::Product>();
  p.granted = r.value("granted", false);
  return p;
}

bool Granted(const json& j, const std::string& digest) {
  for (const json& d : j["granted"])
    if (d == digest) return true;
  return false;
}

}  // namespace

std::string PendingPurchases::Digest(const std::string& token) {
  return foundation::PublicId::Of(token);
}

std::vector<PendingPurchase> PendingPurchases::Load() {
  std::vector<PendingPurchase> out;
  const json j = Read();
  for (const json& r : j["pending"])
    if (auto p = FromJson(r)) out.push_back(*p);
  return out;
}

std::optional<PendingPurchase> PendingPurchases::Find(const std::string& token) {
  for (const PendingPurchase& p : Load())
    if (p.token == token) return p;
  return std::nullopt;
}

bool PendingPurchases::Add(const PendingPurchase& purchase) {
  if (purchase.token.empty()) return false;
  json j = Read();
  // The digest list is checked as well as the records, since a granted purchase loses its record
  // once consumed.
  if (Granted(j, Digest(purchase.token))) return false;
  for (const json& r : j["pending"])
    if (r.value("token", "") == purchase.token) return false;
  j["pending"].push_back({{"token", purchase.token}, {"product", purchase.product}, {"granted", false}});
  Write(j);
  return true;
}

void PendingPurchases::MarkGranted(const std::string& token) {
  json j = Read();
  for (json& r : j["pending"])
    if (r.value("token", "") == token) r["granted"] = true;
  json& granted = j["granted"];
  const std::string digest = Digest(token);
  // The digest is added even when no record has this token. New ones go to the end and the oldest
  // are erased from the front: a 65th digest pushes out the first.
  if (!Granted(j, digest)) granted.push_back(digest);
  while (granted.size() > kGrantedKept) granted.erase(granted.begin());
  Write(j);
}

void PendingPurchases::Remove(const std::string& token) {
  json j = Read();
  auto& pending = j["pending"];
  const size_t before = pending.size();
  for (auto it = pending.begin(); it != pending.end();)
    it = it->value("token", "") == token ? pending.erase(it) : it + 1;
  // Nothing is saved when no record matched, so a repeated Remove is harmless.
  if (pending.size() != before) Write(j);
}

bool PendingPurchases::WasGranted(const std::string& token) {
  json j = Read();
  if (Granted(j, Digest(token))) return true;
  // The record's own flag still answers for a token whose digest was pushed out of the list.
  for (const json& r : j["pending"])
    if (r.value("token", "") == token && r.value("granted", false)) return true;
  return false;
}

}  // namespace home
