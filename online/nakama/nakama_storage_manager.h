#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/nakama/game_data_procedure_models.h"
#include "platform/engine/task.h"
#include "platform/nakama/api_types.h"

namespace online {

class NakamaManager;

// A value kept for the server storage feature; nothing stores one yet.
class INakamaWrappedData {
 public:
  virtual ~INakamaWrappedData() = default;
};

// The game's access to the server's storage objects and to the two procedures that steer the cloud-save
// recovery. It keeps no state between calls: every operation asks the gateway for the client and session.
class NakamaStorageManager {
 public:
  // The collection of the player's cloud copy.
  static constexpr const char* CollectionName = "PlayerSavedData";

  explicit NakamaStorageManager(NakamaManager& gateway);

  // The cloud copy: collection "PlayerSavedData", keyed by the player's unique id, owned by the account.
  engine::Task<> SavePlayerDataAsync(std::string data);
  // Offline: nothing is sent and nothing logged. Written with read and write permission 1 (the owner's
  // only), replacing any earlier object.
  engine::Task<> SaveStorageDataAsync(std::string storageName, std::string key, std::string data);
  // The cloud copy's text, or none (offline, no session, no copy, an error).
  engine::Task<std::optional<std::string>> LoadAllPlayerDataAsync();
  // One object by collection, key and owner (empty: owned by no account); empty when absent. Errors
  // reach the caller.
  engine::Task<std::vector<platform::nakama::ApiStorageObject>> LoadStorageData(std::string storageName,
                                                                                std::string key,
                                                                                std::string userId);
  engine::Task<> DeleteDataAsync(std::string collectionName, std::string key);
  engine::Task<std::optional<std::string>> LoadStorageAsync(std::string storageName, std::string key);

  // The two procedures never fail for network or server reasons: they answer status 500 instead (and,
  // for "should_fetch_data", a model that asks for no download).
  engine::Task<ShouldFetchDataResponse> ShouldFetchData(ShouldFetchDataInput fetchDataInput);
  engine::Task<WriteGameDataResponse> WriteGameDataModel(WriteGameDataInput writeGameDataInput);

 private:
  engine::Task<std::optional<std::string>> LoadOwnObject(std::string storageName, std::string key);

  NakamaManager& _gateway;
  std::map<std::string, std::shared_ptr<INakamaWrappedData>> _tempNakamaData;
};

}  // namespace online
