#include "home/core_changes/player_recent_core_changed_data_store.h"

#include <nlohmann/json.hpp>
#include <string>

#include "foundation/player_data/data_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/log.h"

namespace home {
namespace {

using nlohmann::json;

json Read() {
  const std::string text = foundation::PrefManager::LoadString(PlayerRecentCoreChangedDataStore::Key, "");
  if (text.empty()) return json::object();
  json j = json::parse(text, nullptr, false);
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
  gains.HasChanged = j.value("HasChanged", false);
  gains.Coin = j.value("Coin", 0);
  gains.Star = j.value("Star", 0);
  gains.LuckyPlant = j.value("LuckyPlant", 0);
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
  data.SetPlayerStar(j.value("CreditStar", data.PlayerStar()));
  data.SetPlayerCoin(j.value("CreditCoin", data.PlayerCoin()));
  Write(ToJson({}));
}

void PlayerRecentCoreChangedDataStore::Credit(PlayerRecentCoreChangedData& gains) {
  ResumeInterruptedCredit();
  foundation::DataManager& data = Data();
  json j = ToJson(gains);
  j["CreditStar"] = data.PlayerStar() + gains.Star;
  j["CreditCoin"] = data.PlayerCoin() + gains.Coin;
  Write(j);
  gains = {};
  ResumeInterruptedCredit();
}

}  // namespace home
