#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// The server's REST v2 messages, as far as the game uses them. On the wire members are snake_case,
// 64-bit integers travel as JSON strings (either form is read), timestamps as RFC 3339 text, and a
// member the server leaves out (protobuf JSON omits defaults) reads as its default.
namespace platform::nakama {

struct ApiUser {
  std::string id;
  std::string username;
  std::string displayName;
  std::string avatarUrl;
  std::string langTag;
  std::string location;
  std::string timezone;
  std::string metadata;
  bool online = false;
  int edgeCount = 0;
  std::string createTime;
  std::string updateTime;
};

struct ApiAccountDevice {
  std::string id;
};

struct ApiAccount {
  ApiUser user;
  std::string wallet;
  std::string email;
  std::vector<ApiAccountDevice> devices;
  std::string customId;
  std::string verifyTime;
  std::string disableTime;
};

// Fields left empty (nullopt) are not changed.
struct ApiAccountUpdate {
  std::optional<std::string> username;
  std::optional<std::string> displayName;
  std::optional<std::string> avatarUrl;
  std::optional<std::string> langTag;
  std::optional<std::string> location;
  std::optional<std::string> timezone;
};

struct ApiRpc {
  std::string id;
  std::string payload;
};

// Read permissions: 0 owner-less reads refused, 1 the owner only, 2 everyone. Write: 0 nobody, 1 the owner.
struct ApiWriteStorageObject {
  std::string collection;
  std::string key;
  std::string value;    // a JSON object's text
  std::string version;  // empty: write unconditionally; "*": only when absent; a hash: only over that version
  std::optional<int> permissionRead;
  std::optional<int> permissionWrite;
};

struct ApiStorageObjectAck {
  std::string collection;
  std::string key;
  std::string version;
  std::string userId;
  std::string createTime;
  std::string updateTime;
};

struct ApiReadStorageObjectId {
  std::string collection;
  std::string key;
  std::string userId;  // empty: an object owned by no account
};

struct ApiDeleteStorageObjectId {
  std::string collection;
  std::string key;
  std::string version;
};

struct ApiStorageObject {
  std::string collection;
  std::string key;
  std::string userId;
  std::string value;
  std::string version;
  int permissionRead = 0;
  int permissionWrite = 0;
  std::string createTime;
  std::string updateTime;
};

struct ApiStorageObjectList {
  std::vector<ApiStorageObject> objects;
  std::string cursor;
};

struct ApiLeaderboardRecord {
  std::string leaderboardId;
  std::string ownerId;
  std::string username;
  int64_t score = 0;
  int64_t subscore = 0;
  int numScore = 0;
  std::string metadata;
  std::string createTime;
  std::string updateTime;
  std::string expiryTime;
  int64_t rank = 0;
  int maxNumScore = 0;
};

struct ApiLeaderboardRecordList {
  std::vector<ApiLeaderboardRecord> records;
  std::vector<ApiLeaderboardRecord> ownerRecords;
  std::string nextCursor;
  std::string prevCursor;
  int64_t rankCount = 0;
};

// The server's score operators; NoOverride keeps the board's own.
enum class ApiOperator { NoOverride = 0, Best = 1, Set = 2, Increment = 3, Decrement = 4 };

struct ApiWriteRecord {
  int64_t score = 0;
  int64_t subscore = 0;
  std::string metadata;  // a JSON object's text; empty: none
  ApiOperator op = ApiOperator::NoOverride;
};

struct ApiTournament {
  std::string id;
  std::string title;
  std::string description;
  int64_t category = 0;
  int64_t sortOrder = 0;
  int64_t size = 0;
  int64_t maxSize = 0;
  int64_t maxNumScore = 0;
  bool canEnter = false;
  int64_t endActive = 0;  // Unix seconds
  int64_t nextReset = 0;  // Unix seconds
  std::string metadata;
  std::string createTime;
  std::string startTime;
  std::string endTime;
  int64_t duration = 0;
  int64_t startActive = 0;  // Unix seconds
  int64_t prevReset = 0;    // Unix seconds
  int op = 0;
  bool authoritative = false;
  bool joinRequired = false;
};

struct ApiTournamentList {
  std::vector<ApiTournament> tournaments;
  std::string cursor;
};

using ApiTournamentRecordList = ApiLeaderboardRecordList;

// Readers: throw std::invalid_argument when `json` is not an object.
void FromJson(const nlohmann::json& json, ApiUser& out);
void FromJson(const nlohmann::json& json, ApiAccount& out);
void FromJson(const nlohmann::json& json, ApiRpc& out);
void FromJson(const nlohmann::json& json, ApiStorageObjectAck& out);
void FromJson(const nlohmann::json& json, ApiStorageObject& out);
void FromJson(const nlohmann::json& json, ApiStorageObjectList& out);
void FromJson(const nlohmann::json& json, ApiLeaderboardRecord& out);
void FromJson(const nlohmann::json& json, ApiLeaderboardRecordList& out);
void FromJson(const nlohmann::json& json, ApiTournament& out);
void FromJson(const nlohmann::json& json, ApiTournamentList& out);

// Request bodies.
nlohmann::json ToJson(const ApiAccountUpdate& update);
nlohmann::json ToJson(const ApiWriteStorageObject& object);
nlohmann::json ToJson(const ApiReadStorageObjectId& id);
nlohmann::json ToJson(const ApiDeleteStorageObjectId& id);
nlohmann::json ToJson(const ApiWriteRecord& record);

}  // namespace platform::nakama
