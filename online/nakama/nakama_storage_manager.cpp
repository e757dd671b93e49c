/*
 * Reads, writes and deletes storage objects and calls two recovery procedures, using the client
 * and session the gateway hands out for each operation. Saves and own-object loads ask for the
 * server's health first, which also triggers the bring-up and lets them end quietly when offline.
 * Failed storage requests are logged and yield nothing, except in LoadStorageData, which lets
 * errors through; failed procedure calls yield an answer with a failure status. Since the gateway
 * owns this object, the public operations hold a pointer to it so that neither is destroyed while
 * they wait.
 */
#include "online/nakama/nakama_storage_manager.h"

#include <openssl/evp.h>

#include "online/nakama/nakama_manager.h"
#include "platform/engine/log.h"

namespace online {

namespace {

// The unique id logs the device in, so log lines name it by a short one-way fingerprint instead.
std::string Fingerprint(const std::string& id) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  // Stays 0 if the digest fails before setting it; the loop then adds nothing and the result is
  // just "#".
  unsigned int length = 0;
  EVP_Digest(id.data(), id.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "#";
  // Four bytes give eight digits: a byte 0xa7 adds 'a' from its high half (10) and '7' from its
  // low half.
  for (unsigned int i = 0; i < 4 && i < length; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

}  // namespace

// The gateway is still under construction here, so only the reference is stored; its weak pointer
// is not usable until a shared_ptr owns it.
NakamaStorageManager::NakamaStorageManager(NakamaManager& gateway) : _gateway(gateway) {}

engine::Task<> NakamaStorageManager::SavePlayerDataAsync(std::string data) {
  auto keep = _gateway.weak_from_this().lock();
  co_await SaveStorageDataAsync(CollectionName, _gateway.PlayerUniqueId(), std::move(data));
}

engine::Task<> NakamaStorageManager::SaveStorageDataAsync(std::string storageName, std::string key,
                                                          std::string data) {
  auto keep = _gateway.weak_from_this().lock();
  if (!co_await _gateway.GetServerHealth(2.5f)) co_return;
  auto client = co_await _gateway.GetClient();
  auto session = co_await _gateway.GetSession();
  if (!session) {
    engine::Debug::LogError("❌ Session not initialized!");
    co_return;
  }
  // Getting the session may have taken a login, so the health is asked again; a probe younger than
  // three seconds answers without a request.
  if (!co_await _gateway.GetServerHealth(2.5f)) {
    engine::Debug::LogError("❌ Session not initialized!");
    co_return;
  }
  try {
    platform::nakama::ApiWriteStorageObject object;
    // Collection and key are copied, not moved, because the log line after the write still needs
    // them.
    object.collection = storageName;
    object.key = key;
    object.value = std::move(data);
    object.permissionRead = 1;
    object.permissionWrite = 1;
    std::vector<platform::nakama::ApiWriteStorageObject> objects;
    objects.push_back(std::move(object));
    co_await client->WriteStorageObjects(session, std::move(objects));
    engine::Debug::Log("✅ Data saved: " + storageName + " -> " +
                       (key == _gateway.PlayerUniqueId() ? Fingerprint(key) : key));
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("❌ SaveStorageDataAsync Error: ") + e.what());
  }
}

engine::Task<std::optional<std::string>> NakamaStorageManager::LoadAllPlayerDataAsync() {
  auto keep = _gateway.weak_from_this().lock();
  co_return co_await LoadOwnObject(CollectionName, _gateway.PlayerUniqueId());
}

engine::Task<std::optional<std::string>> NakamaStorageManager::LoadStorageAsync(std::string storageName,
                                                                                std::string key) {
  auto keep = _gateway.weak_from_this().lock();
  co_return co_await LoadOwnObject(std::move(storageName), std::move(key));
}

// Takes no hold on the gateway itself: both callers await it with their own pointer still in their
// frames.
engine::Task<std::optional<std::string>> NakamaStorageManager::LoadOwnObject(std::string storageName,
                                                                             std::string key) {
  if (!co_await _gateway.GetServerHealth(2.5f)) co_return std::nullopt;
  auto session = co_await _gateway.GetSession();
  if (!session) {
    engine::Debug::LogError("❌ Session not initialized!");
    co_return std::nullopt;
  }
  try {
    // The session's user id limits the read to this account's object. One id is asked for, so the
    // first result is the one wanted.
    auto objects = co_await LoadStorageData(std::move(storageName), std::move(key), session->UserId());
    if (objects.empty()) co_return std::nullopt;
    co_return objects.front().value;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("❌ LoadDataAsync Error: ") + e.what());
  }
  co_return std::nullopt;
}

engine::Task<std::vector<platform::nakama::ApiStorageObject>> NakamaStorageManager::LoadStorageData(
    std::string storageName, std::string key, std::string userId) {
  auto keep = _gateway.weak_from_this().lock();
  auto client = co_await _gateway.GetClient();
  auto session = co_await _gateway.GetSession();
  platform::nakama::ApiReadStorageObjectId id;
  id.collection = std::move(storageName);
  id.key = std::move(key);
  id.userId = std::move(userId);
  std::vector<platform::nakama::ApiReadStorageObjectId> ids;
  ids.push_back(std::move(id));
  co_return co_await client->ReadStorageObjects(session, std::move(ids));
}

// Unlike a save, this asks for no health first, so without a session it logs an error even when
// offline.
engine::Task<> NakamaStorageManager::DeleteDataAsync(std::string collectionName, std::string key) {
  auto keep = _gateway.weak_from_this().lock();
  auto session = co_await _gateway.GetSession();
  if (!session) {
    engine::Debug::LogError("❌ Session not initialized!");
    co_return;
  }
  auto client = co_await _gateway.GetClient();
  try {
    platform::nakama::ApiDeleteStorageObjectId id;
    id.collection = std::move(collectionName);
    id.key = std::move(key);
    std::vector<platform::nakama::ApiDeleteStorageObjectId> ids;
    ids.push_back(std::move(id));
    co_await client->DeleteStorageObjects(session, std::move(ids));
    // The collection and key were moved into the request, so they can no longer be logged here.
    engine::Debug::Log("🗑 Data deleted: " + Fingerprint(_gateway.PlayerUniqueId()));
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("❌ DeleteDataAsync Error: ") + e.what());
  }
}

engine::Task<ShouldFetchDataResponse> NakamaStorageManager::ShouldFetchData(
    ShouldFetchDataInput fetchDataInput) {
  auto keep = _gateway.weak_from_this().lock();
  // Errors from the bring-up, such as an unusable configuration, arise before the try and reach
  // the caller; those from the procedure call become a failure answer.
  auto client = co_await _gateway.GetClient();
  auto session = co_await _gateway.GetSession();
  std::string failure;
  try {
    auto payload = foundation::JsonSerializationUtility::Serialize(fetchDataInput);
    auto answer = co_await client->Rpc(session, "should_fetch_data", payload);
    auto response =
        foundation::JsonSerializationUtility::Deserialize<ShouldFetchDataResponse>(answer.payload);
    // Thrown so that an unreadable answer takes the same way out as a failed call.
    if (!response) throw std::runtime_error("the answer holds no response");
    co_return *response;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  engine::Debug::LogError("RPC Error should_fetch_data " + failure);
  ShouldFetchDataResponse madeUp;
  madeUp.status = static_cast<int>(NakamaStatus::InternalServerError);
  madeUp.message = failure;
  madeUp.gameDataModel = NakamaGameDataModel{};
  co_return madeUp;
}

engine::Task<WriteGameDataResponse> NakamaStorageManager::WriteGameDataModel(
    WriteGameDataInput writeGameDataInput) {
  auto keep = _gateway.weak_from_this().lock();
  auto client = co_await _gateway.GetClient();
  auto session = co_await _gateway.GetSession();
  std::string failure;
  try {
    auto payload = foundation::JsonSerializationUtility::Serialize(writeGameDataInput);
    auto answer = co_await client->Rpc(session, "write_game_data_model", payload);
    auto response = foundation::JsonSerializationUtility::Deserialize<WriteGameDataResponse>(answer.payload);
    if (!response) throw std::runtime_error("the answer holds no response");
    co_return *response;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  engine::Debug::LogError("RPC Error write_game_data_model " + failure);
  // Only the status tells the caller of the failure; its text goes to the log alone, unlike in
  // ShouldFetchData.
  WriteGameDataResponse madeUp;
  madeUp.status = static_cast<int>(NakamaStatus::InternalServerError);
  co_return madeUp;
}

}  // namespace online
