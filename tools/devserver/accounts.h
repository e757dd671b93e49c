#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/devserver/clock.h"
#include "tools/devserver/database.h"

namespace devserver {

struct Account {
  std::string id;
  std::string username;
  std::string displayName;
  std::string avatarUrl;
  std::string langTag;
  std::string location;
  std::string timezone;
  std::string metadata;
  int64_t createTime = 0;
  int64_t updateTime = 0;
  std::vector<std::string> deviceIds;
};

// Fields of an account update; an absent field keeps its value.
struct AccountUpdate {
  std::optional<std::string> username;
  std::optional<std::string> displayName;
  std::optional<std::string> avatarUrl;
  std::optional<std::string> langTag;
  std::optional<std::string> location;
  std::optional<std::string> timezone;
};

struct DeviceLogin {
  std::string userId;
  std::string username;
  bool created = false;
};

// User accounts, their devices and the refresh tokens still allowed to renew a session.
class Accounts {
 public:
  Accounts(Database& db, const Clock& clock) : _db(db), _clock(clock) {}

  // Validates like Nakama: device ids of 10-128 bytes without spaces; a missing user name is generated.
  DeviceLogin AuthenticateDevice(const std::string& deviceId, const std::string& username, bool create);
  // Creates an account reached through a new device id, for accounts the server makes itself.
  std::string CreateForDevice(const std::string& deviceId);
  std::optional<Account> Find(const std::string& userId);
  void Update(const std::string& userId, const AccountUpdate& update);
  // Removes the account and every row it owns anywhere in the database.
  void Delete(const std::string& userId);

  void RememberRefreshToken(const std::string& tokenId, const std::string& userId, int64_t expiresAt);
  // A refresh token renews a session once: its id is forgotten as it is used.
  bool ConsumeRefreshToken(const std::string& tokenId, const std::string& userId);

 private:
  std::string FreeUsername();

  Database& _db;
  const Clock& _clock;
};

}  // namespace devserver
