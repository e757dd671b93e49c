#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/devserver/clock.h"
#include "tools/devserver/database.h"

namespace devserver {

// Read permissions: 0 nobody but the server, 1 the owner, 2 everyone. Write: 0 only the server, 1 the owner.
struct StorageObject {
  std::string collection;
  std::string key;
  std::string userId;
  std::string value;
  std::string version;
  int permissionRead = 1;
  int permissionWrite = 1;
  int64_t createTime = 0;
  int64_t updateTime = 0;
};

struct StorageWrite {
  std::string collection;
  std::string key;
  std::string value;
  // "" replaces unconditionally, "*" only creates, anything else must equal the stored version.
  std::string version;
  std::optional<int> permissionRead;
  std::optional<int> permissionWrite;
};

struct StorageObjectId {
  std::string collection;
  std::string key;
  std::string userId;  // read: the owner; delete: the expected version
};

struct StorageList {
  std::vector<StorageObject> objects;
  std::string cursor;
};

// Nakama's storage engine: objects by (collection, key, owner), versioned by the MD5 of their value, with
// the read and write permission rules applied to every client request.
class StorageObjects {
 public:
  StorageObjects(Database& db, const Clock& clock) : _db(db), _clock(clock) {}

  // Writes all objects for `ownerId` or none of them. An authoritative (server) write ignores write
  // permissions.
  std::vector<StorageObject> Write(const std::string& ownerId, const std::vector<StorageWrite>& writes,
                                   bool authoritative);
  // The objects among `ids` that `callerId` may read: public ones, and the caller's own readable ones.
  // An empty user id names the system owner.
  std::vector<StorageObject> Read(const std::string& callerId, const std::vector<StorageObjectId>& ids);
  // Deletes the caller's objects; `userId` of each id carries an optional expected version.
  void Delete(const std::string& ownerId, const std::vector<StorageObjectId>& ids, bool authoritative);
  // Without an owner: every public object of the collection; the caller's own: all readable ones;
  // another owner's: only the public ones.
  StorageList List(const std::string& callerId, const std::optional<std::string>& ownerId,
                   const std::string& collection, int limit, const std::string& cursor);

 private:
  Database& _db;
  const Clock& _clock;
};

}  // namespace devserver
