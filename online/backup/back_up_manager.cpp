#include "online/backup/back_up_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/prefs/pref_manager.h"
#include "foundation/utils/ordered_dictionary.h"
#include "online/backup/nakama_wrapped_data.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "online/phone_auth/authenticate_pref_hadnler.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace online {

using foundation::PrefManager;

void BackUpManager::Install() {
  foundation::BackUpManager::SetFactory([] { return std::make_unique<BackUpManager>(); });
}

void BackUpManager::InitBackup() {
  if (_initialized) return;
  auto& assets = engine::World::Current().assets();
  _config = *assets.Load<BackupConfig>(ConfigKey);
  _recoveryConfig = *assets.Load<GameRecoveryConfig>("GameRecovery");
  _initialized = true;
}

std::string BackUpManager::BuildCloudCopy() {
  InitBackup();
  const auto& excluded = _config.ExcludedKeys;
  foundation::OrderedDictionary<std::string, std::shared_ptr<INakamaWrappedData>> copy;
  for (const auto& [key, type] : PrefManager::GetAllPrefKeyTypePairsCollection()) {
    if (std::find(excluded.begin(), excluded.end(), key) != excluded.end()) continue;
    std::shared_ptr<INakamaWrappedData> wrapped;
    if (type == "string")
      wrapped = std::make_shared<NakamaStringWrappedData>(PrefManager::LoadString(key, ""));
    else if (type == "int")
      wrapped = std::make_shared<NakamaIntWrappedData>(PrefManager::LoadInt(key, 0));
    else if (type == "float")
      wrapped = std::make_shared<NakamaFloatWrappedData>(PrefManager::LoadFloat(key, 0));
    if (!wrapped || copy.ContainsKey(key)) continue;
    copy.Add(key, std::move(wrapped));
  }
  return foundation::JsonSerializationUtility::SerializeDictionary(copy);
}

engine::Task<> BackUpManager::BackupAllLocalData() {
  InitBackup();
  if (PrefManager::LoadBool(_recoveryConfig.recoveryToken, false)) co_return;
  std::string copy = BuildCloudCopy();
  // Nothing of this object is used past this point: a restart may drop it while the upload runs.
  std::shared_ptr<NakamaManager> gateway = OnlineServices::NakamaManager();
  co_await gateway->StorageManager->SavePlayerDataAsync(std::move(copy));
}

engine::Task<> BackUpManager::RestoreAllLocalData() {
  std::shared_ptr<NakamaManager> gateway = OnlineServices::NakamaManager();
  std::optional<std::string> text = co_await gateway->StorageManager->LoadAllPlayerDataAsync();
  if (!text) throw std::runtime_error("No cloud copy of the player data is available.");
  RestoreFromCopy(*text);
}

void BackUpManager::RestoreFromCopy(const std::string& text) {
  const std::vector<std::string> excluded =
      engine::World::Current().assets().Load<BackupConfig>(ConfigKey)->ExcludedKeys;
  auto copy =
      foundation::JsonSerializationUtility::DeserializeDictionary<std::string, nlohmann::ordered_json>(text);
  // Every entry is checked before the first write: a copy that is not whole must not leave the player
  // with part of it over part of the local state.
  std::vector<engine::PrefEntry> entries;
  for (const auto& [key, value] : copy) {
    if (!value.is_object()) throw std::runtime_error("The cloud copy's entry \"" + key + "\" has no value.");
    auto data = value.find("Data");
    if (data == value.end())
      throw std::runtime_error("The cloud copy's entry \"" + key + "\" has no \"Data\".");
    // What uploads leave out belongs to this device (the id it logs in with, whether it is signed in to
    // a phone account); a copy that carries it anyway, as copies made before the exclusion do, must not
    // turn this device into another one.
    if (std::find(excluded.begin(), excluded.end(), key) != excluded.end() ||
        key == AuthenticatePrefHadnler::PhoneAuthenticatedToken())
      continue;
    if (key == PrefManager::AllPrefKeyTypePairsKey) {
      // The registry is the store's own bookkeeping; a copy cannot replace it.
      engine::Debug::LogWarning("Unsupported type for " + key);
      continue;
    }
    if (data->is_number_integer()) {
      bool fits =
          data->is_number_unsigned()
              ? data->template get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
              : data->template get<int64_t>() >= std::numeric_limits<int>::min() &&
                    data->template get<int64_t>() <= std::numeric_limits<int>::max();
      if (fits) {
        entries.emplace_back(key, static_cast<int>(data->template get<int64_t>()));
        continue;
      }
    } else if (data->is_number_float()) {
      double number = data->template get<double>();
      if (std::abs(number) <= std::numeric_limits<float>::max()) {
        entries.emplace_back(key, static_cast<float>(number));
        continue;
      }
    } else if (data->is_string()) {
      entries.emplace_back(key, data->template get<std::string>());
      continue;
    }
    engine::Debug::LogWarning("Unsupported type for " + key);
  }
  if (!PrefManager::SaveBatch(entries))
    throw std::runtime_error("The preferences store refused the restored values; nothing was restored.");
}

}  // namespace online
