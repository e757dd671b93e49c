/*
 * Keeps the pending gains as one JSON object in the preferences store and turns them into player
 * totals. Credit writes the gains together with the totals they lead to, and
 * ResumeInterruptedCredit then applies those totals and writes an empty record. A CreditStar entry
 * marks a credit as under way: Load then reports no gains, and Save and Credit finish it before
 * writing a record of their own.
 */
#include "home/core_changes/player_recent_core_changed_data_store.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/player_data/data_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/bounded_count.h"
#include "platform/engine/log.h"

namespace home {
namespace {

using nlohmann::json;

json Read() {
  const std::string text = foundation::PrefManager::LoadString(PlayerRecentCoreChangedDataStore::Key, "");
  if (text.empty()) return json::object();
  json j = json::parse(text, nullptr, false);
  // A failed parse yields a discarded value, which is no object either, so broken text and a valid
  // array or number end here alike.
  if (!j.is_object()) {
    engine::Debug::LogWarning("The pending level gains could not be read; they are dropped");
    return json::object();
  }
  return j;
}

void Write(const json& j) {
  foundation::PrefManager::SaveString(PlayerRecentCoreChangedDataStore::Key, j.dump());
}

json ToJson(const PlayerRecentCoreChangedData& gains) {
  return {{"HasChanged", gains.HasChanged},
          {"Coin", gains.Coin},
          {"Star", gains.Star},
          {"LuckyPlant", gains.LuckyPlant}};
}

// A count kept in the pending gains; anything but a whole number in range (an edited or restored
// store) is clamped or read as none.
int Count(const json& j, const char* name, int absent) {
  auto it = j.find(name);
  if (it == j.end()) return absent;
  if (!it->is_number_integer()) return absent;
  // An unsigned value above INT64_MAX does not fit the signed read, so it is capped before
  // BoundedCount sees it.
  const int64_t value =
      it->is_number_unsigned() && it->get<uint64_t>() > uint64_t{INT64_MAX} ? INT64_MAX : it->get<int64_t>();
  return foundation::BoundedCount(value, std::string(PlayerRecentCoreChangedDataStore::Key) + "." + name);
}

foundation::DataManager& Data() {
  foundation::DataManager& data = *foundation::FoundationServices::DataManager();
  data.Initialize();
  return data;
}

}  // namespace

PlayerRecentCoreChangedData PlayerRecentCoreChangedDataStore::Load() {
  PlayerRecentCoreChangedData gains;
  const json j = Read();
  if (j.contains("CreditStar")) return gains;
  const auto changed = j.find("HasChanged");
  gains.HasChanged = changed != j.end() && changed->is_boolean() && changed->get<bool>();
  gains.Coin = Count(j, "Coin", 0);
  gains.Star = Count(j, "Star", 0);
  gains.LuckyPlant = Count(j, "LuckyPlant", 0);
  return gains;
}

void PlayerRecentCoreChangedDataStore::Save(const PlayerRecentCoreChangedData& gains) {
  ResumeInterruptedCredit();
  Write(ToJson(gains));
}

void PlayerRecentCoreChangedDataStore::ResumeInterruptedCredit() {
  const json j = Read();
  if (!j.contains("CreditStar")) return;
  foundation::DataManager& data = Data();
  // A total that is missing or not a whole number falls back to the current balance and so leaves
  // it unchanged.
  data.SetPlayerStar(Count(j, "CreditStar", data.PlayerStar()));
  data.SetPlayerCoin(Count(j, "CreditCoin", data.PlayerCoin()));
  Write(ToJson({}));
}

void PlayerRecentCoreChangedDataStore::Credit(PlayerRecentCoreChangedData& gains) {
  foundation::PrefManager::Transaction credit;
  ResumeInterruptedCredit();
  foundation::DataManager& data = Data();
  json j = ToJson(gains);
  // These are totals, not differences: 40 stars and a gain of 3 store 43, however often that is
  // applied.
  j["CreditStar"] = foundation::SaturatingAdd(data.PlayerStar(), gains.Star);
  j["CreditCoin"] = foundation::SaturatingAdd(data.PlayerCoin(), gains.Coin);
  Write(j);
  // Emptied before the totals are set, so a star or coin listener that looks at these gains finds
  // none pending.
  gains = {};
  ResumeInterruptedCredit();
}

}  // namespace home
