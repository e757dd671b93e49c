/*
 * Stores JSON objects under collection, key and owner, with permissions and optimistic version
 * checks. The methods validate their input before they touch the database, then work inside one
 * transaction or under one lock. Read permission 0 hides an object from client reads, 1 shows it
 * to its owner and 2 to everyone; write permission 0 bars changes that are not authoritative. An
 * object's version is the MD5 of its value, which Write compares with the version a caller expects
 * and Delete uses as a filter.
 */
#include "tools/devserver/storage_objects.h"

#include <nlohmann/json.hpp>

#include "tools/devserver/api_error.h"
#include "tools/devserver/crypto.h"
#include "tools/devserver/schema.h"

namespace devserver {
namespace {

// The order is fixed: RowToObject and Write pick columns by position, for example 4 for version, 6
// for write and 7 for create_time.
constexpr const char* kColumns =
    "collection, key, user_id, value, version, read, write, create_time, update_time";

StorageObject RowToObject(const Statement& row) {
  return {row.Text(0),     row.Text(1),     row.Text(2), row.Text(3), row.Text(4),
          int(row.Int(5)), int(row.Int(6)), row.Int(7),  row.Int(8)};
}

std::string OwnerOf(const std::string& userId) {
  return userId.empty() ? kSystemUserId : userId;
}

void CheckCollectionAndKey(const std::string& collection, const std::string& key) {
  if (collection.empty() || key.empty()) {
    throw ApiError(Code::kInvalidArgument, "Invalid collection or key value supplied. They must be set.");
  }
  // size() counts bytes, not characters, so 64 two-byte characters just fit.
  if (collection.size() > 128 || key.size() > 128) {
    throw ApiError(Code::kInvalidArgument,
                   "Invalid collection or key value supplied. They must be 1-128 bytes.");
  }
}

// A cursor is the base64url form of a decimal row offset, as made by List. No cursor means the
// first page.
int DecodeCursor(const std::string& cursor) {
  if (cursor.empty()) return 0;
  auto text = Base64UrlDecode(cursor);
  try {
    // The digit test refuses text such as "-5" or " 5", which stoi would accept. A number too
    // large for int makes stoi throw, and the empty catch leads it to the same error below.
    if (text && !text->empty() && text->find_first_not_of("0123456789") == std::string::npos) {
      return std::stoi(*text);
    }
  } catch (const std::exception&) {
  }
  throw ApiError(Code::kInvalidArgument, "Malformed cursor was used.");
}

}  // namespace

std::vector<StorageObject> StorageObjects::Write(const std::string& ownerId,
                                                 const std::vector<StorageWrite>& writes,
                                                 bool authoritative) {
  // The whole batch is checked before the transaction starts, so malformed input costs no database
  // work.
  for (const auto& write : writes) {
    CheckCollectionAndKey(write.collection, write.key);
    if (write.value.empty()) {
      throw ApiError(Code::kInvalidArgument, "Invalid collection or key value supplied. They must be set.");
    }
    if (write.permissionRead && (*write.permissionRead < 0 || *write.permissionRead > 2)) {
      throw ApiError(Code::kInvalidArgument,
                     "Invalid Read permission supplied. It must be either 0, 1 or 2.");
    }
    if (write.permissionWrite && (*write.permissionWrite < 0 || *write.permissionWrite > 1)) {
      throw ApiError(Code::kInvalidArgument, "Invalid Write permission supplied. It must be either 0 or 1.");
    }
    // Only a JSON object passes: "[1]" and "3" are valid JSON but are refused, and malformed text
    // gives a discarded value that fails as well.
    if (!nlohmann::json::parse(write.value, nullptr, false).is_object()) {
      throw ApiError(Code::kInvalidArgument, "Object value must be JSON.");
    }
  }

  Transaction tx(_db);
  std::vector<StorageObject> written;
  // Read once, so all objects of a batch share the same time.
  int64_t now = _clock.NowSeconds();
  for (const auto& write : writes) {
    // Looked up inside the loop so that a write sees earlier ones from its own batch: of two
    // writes to one new key that both ask for "*", the second fails.
    auto existing = _db.Query(
        std::string("SELECT ") + kColumns + " FROM storage WHERE collection = ? AND key = ? AND user_id = ?",
        write.collection, write.key, ownerId);
    bool exists = existing.Step();
    if (exists && !authoritative && existing.Int(6) != 1) {
      throw ApiError(Code::kInvalidArgument, "Storage write rejected - permission denied.");
    }
    // "*" demands that the object does not exist yet, an empty version skips the check, and other
    // text must equal the stored version. With no row stored, a version such as "abc" therefore
    // fails.
    if ((write.version == "*" && exists) ||
        (!write.version.empty() && write.version != "*" && (!exists || existing.Text(4) != write.version))) {
      throw ApiError(Code::kInvalidArgument, "Storage write rejected - version check failed.");
    }
    // The version depends on the value alone, so changing only permissions keeps it. Permissions
    // left unset become 1 even if the existing row had others, while the creation time carries
    // over.
    StorageObject object{write.collection,
                         write.key,
                         ownerId,
                         write.value,
                         Md5Hex(write.value),
                         write.permissionRead.value_or(1),
                         write.permissionWrite.value_or(1),
                         exists ? existing.Int(7) : now,
                         now};
    // The update branch leaves create_time out, so the row keeps the time that `object` reports.
    _db.Run(
        "INSERT INTO storage (collection, key, user_id, value, version, read, write, create_time, "
        "update_time) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (collection, key, user_id) DO UPDATE SET "
        "value = excluded.value, version = excluded.version, read = excluded.read, write = excluded.write, "
        "update_time = excluded.update_time",
        object.collection, object.key, object.userId, object.value, object.version, object.permissionRead,
        object.permissionWrite, object.createTime, object.updateTime);
    written.push_back(std::move(object));
  }
  // Reached only when each write has passed; a rejection throws before it.
  tx.Commit();
  return written;
}

// Objects that are missing or not readable are skipped without an error, so the result can be
// shorter than `ids` and has to be matched by key, not by position.
std::vector<StorageObject> StorageObjects::Read(const std::string& callerId,
                                                const std::vector<StorageObjectId>& ids) {
  for (const auto& id : ids) {
    CheckCollectionAndKey(id.collection, id.key);
    if (!id.userId.empty() && !IsUuid(id.userId)) {
      throw ApiError(Code::kInvalidArgument, "Invalid user ID - make sure user ID is a valid UUID.");
    }
  }
  auto lock = _db.Lock();
  std::vector<StorageObject> objects;
  for (const auto& id : ids) {
    // The permission test is part of the query, so a hidden object looks just like a missing one.
    // One with read 1 comes back only if the caller owns it.
    auto row = _db.Query(std::string("SELECT ") + kColumns +
                             " FROM storage WHERE collection = ? AND key = ? AND user_id = ? "
                             "AND (read = 2 OR (read = 1 AND user_id = ?))",
                         id.collection, id.key, OwnerOf(id.userId), callerId);
    if (row.Step()) objects.push_back(RowToObject(row));
  }
  return objects;
}

void StorageObjects::Delete(const std::string& ownerId, const std::vector<StorageObjectId>& ids,
                            bool authoritative) {
  for (const auto& id : ids) CheckCollectionAndKey(id.collection, id.key);
  Transaction tx(_db);
  for (const auto& id : ids) {
    const std::string& version = id.userId;
    // An empty version matches any row. The authoritative flag lifts the write permission test but
    // not the version test.
    _db.Run(
        "DELETE FROM storage WHERE collection = ? AND key = ? AND user_id = ? AND (? OR write > 0) "
        "AND (? = '' OR version = ?)",
        id.collection, id.key, ownerId, authoritative, version, version);
    // For client calls one miss fails the batch before Commit. The same id given twice also fails,
    // since the second pass finds no row. Authoritative calls ignore misses.
    if (_db.Changes() == 0 && !authoritative) {
      throw ApiError(Code::kInvalidArgument,
                     "Storage delete rejected - not found, version check failed, or permission denied.");
    }
  }
  tx.Commit();
}

StorageList StorageObjects::List(const std::string& callerId, const std::optional<std::string>& ownerId,
                                 const std::string& collection, int limit, const std::string& cursor) {
  if (limit < 1 || limit > 100) {
    throw ApiError(Code::kInvalidArgument, "Invalid limit - limit must be between 1 and 100.");
  }
  if (ownerId && !IsUuid(*ownerId)) {
    throw ApiError(Code::kInvalidArgument, "Invalid user ID - make sure user ID is a valid UUID.");
  }
  int offset = DecodeCursor(cursor);
  auto lock = _db.Lock();
  // The empty string switches the owner filter off in the query. A given owner cannot be empty, as
  // it has passed IsUuid.
  std::string owner = ownerId.value_or("");
  // Callers see their own objects from read permission 1 upwards, and otherwise only public ones
  // with 2. Objects with 0 are not listed even for their owner.
  int minRead = !ownerId ? 2 : (*ownerId == callerId ? 1 : 2);
  // One row past the page tells whether another page follows.
  auto rows = _db.Query(std::string("SELECT ") + kColumns +
                            " FROM storage WHERE collection = ? AND (? = '' OR user_id = ?) AND read >= ? "
                            "ORDER BY key, user_id LIMIT ? OFFSET ?",
                        collection, owner, owner, minRead, limit + 1, offset);
  StorageList list;
  while (rows.Step()) {
    // With limit 2 and offset 4 the query asks for 3 rows. A third row is not returned but sets
    // the cursor to offset 6, where the next page starts with it.
    if (int(list.objects.size()) == limit) {
      list.cursor = Base64UrlEncode(std::to_string(offset + limit));
      break;
    }
    list.objects.push_back(RowToObject(rows));
  }
  return list;
}

}  // namespace devserver
