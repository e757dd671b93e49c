/*
 * Keeps user accounts, device ids and refresh tokens in SQL tables, and refuses bad input by
 * throwing ApiError. A device login either finds the user tied to the device id or, if allowed,
 * inserts a user and a device row together. Methods that write several rows open a Transaction, so
 * a throw part way through undoes them, while the others hold the database lock across their
 * statements. Times come from the injected clock, so moving it forward also expires refresh
 * tokens.
 */
#include "tools/devserver/accounts.h"

#include <cctype>

#include "tools/devserver/api_error.h"
#include "tools/devserver/crypto.h"
#include "tools/devserver/schema.h"

namespace devserver {
namespace {

// The loop variable is unsigned char because the cctype functions are undefined for negative
// values, which bytes of 0x80 and above would be where char is signed.
bool HasSpaceOrControl(const std::string& text) {
  for (unsigned char c : text) {
    if (std::iscntrl(c) || std::isspace(c)) return true;
  }
  return false;
}

void CheckUsername(const std::string& username) {
  if (HasSpaceOrControl(username)) {
    throw ApiError(Code::kInvalidArgument, "Username invalid, no spaces or control characters allowed.");
  }
  // The limit counts bytes, not characters: 50 characters of three UTF-8 bytes each make 150 bytes
  // and are refused.
  if (username.empty() || username.size() > 128) {
    throw ApiError(Code::kInvalidArgument, "Username invalid, must be 1-128 bytes.");
  }
}

}  // namespace

// Draws names until one is unused. Nothing reserves the name, so the caller must hold the database
// lock from here until its insert, as AuthenticateDevice does through its transaction.
std::string Accounts::FreeUsername() {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (;;) {
    std::string name = RandomText(10, kLetters);
    if (!_db.Query("SELECT 1 FROM users WHERE username = ?", name).Step()) return name;
  }
}

DeviceLogin Accounts::AuthenticateDevice(const std::string& deviceId, const std::string& username,
                                         bool create) {
  if (deviceId.empty()) throw ApiError(Code::kInvalidArgument, "Device ID is required.");
  if (HasSpaceOrControl(deviceId)) {
    throw ApiError(Code::kInvalidArgument, "Device ID invalid, no spaces or control characters allowed.");
  }
  if (deviceId.size() < 10 || deviceId.size() > 128) {
    throw ApiError(Code::kInvalidArgument, "Device ID invalid, must be 10-128 bytes.");
  }
  if (!username.empty()) CheckUsername(username);

  // Opened before the lookup, so no other thread can take the device id or the name between the
  // checks and the inserts. The early return and the throws below leave without Commit, which
  // rolls back a transaction that has written nothing yet.
  Transaction tx(_db);
  auto existing = _db.Query(
      "SELECT u.id, u.username FROM devices d JOIN users u ON u.id = d.user_id WHERE d.id = ?", deviceId);
  // A known device wins over the arguments: the passed username is ignored, even when it differs
  // from the stored one.
  if (existing.Step()) return {existing.Text(0), existing.Text(1), false};
  if (!create) throw ApiError(Code::kNotFound, "User account not found.");

  std::string name = username.empty() ? FreeUsername() : username;
  if (_db.Query("SELECT 1 FROM users WHERE username = ?", name).Step()) {
    throw ApiError(Code::kAlreadyExists, "Username is already in use.");
  }
  std::string userId = NewUuid();
  int64_t now = _clock.NowSeconds();
  _db.Run("INSERT INTO users (id, username, create_time, update_time) VALUES (?, ?, ?, ?)", userId, name, now,
          now);
  _db.Run("INSERT INTO devices (id, user_id) VALUES (?, ?)", deviceId, userId);
  tx.Commit();
  return {userId, name, true};
}

std::string Accounts::CreateForDevice(const std::string& deviceId) {
  return AuthenticateDevice(deviceId, "", true).userId;
}

std::optional<Account> Accounts::Find(const std::string& userId) {
  // Holding the lock over both queries keeps the device list in step with the user row.
  auto lock = _db.Lock();
  auto row = _db.Query(
      "SELECT id, username, display_name, avatar_url, lang_tag, location, timezone, metadata, create_time, "
      "update_time FROM users WHERE id = ?",
      userId);
  if (!row.Step()) return std::nullopt;
  Account account{row.Text(0), row.Text(1), row.Text(2), row.Text(3), row.Text(4), row.Text(5),
                  row.Text(6), row.Text(7), row.Int(8),  row.Int(9),  {}};
  auto devices = _db.Query("SELECT id FROM devices WHERE user_id = ? ORDER BY id", userId);
  while (devices.Step()) account.deviceIds.push_back(devices.Text(0));
  return account;
}

void Accounts::Update(const std::string& userId, const AccountUpdate& update) {
  Transaction tx(_db);
  if (update.username) {
    CheckUsername(*update.username);
    // Leaving out the user's own row lets a client send its current name again without a conflict.
    if (_db.Query("SELECT 1 FROM users WHERE username = ? AND id <> ?", *update.username, userId).Step()) {
      throw ApiError(Code::kAlreadyExists, "Username is already in use.");
    }
  }
  // COALESCE keeps the stored value wherever the update leaves a field out.
  _db.Run(
      "UPDATE users SET username = COALESCE(?, username), display_name = COALESCE(?, display_name), "
      "avatar_url = COALESCE(?, avatar_url), lang_tag = COALESCE(?, lang_tag), location = COALESCE(?, "
      "location), "
      "timezone = COALESCE(?, timezone), update_time = ? WHERE id = ?",
      update.username, update.displayName, update.avatarUrl, update.langTag, update.location, update.timezone,
      _clock.NowSeconds(), userId);
  tx.Commit();
}

// Runs all deletes in one transaction, so a failure in a later table brings back the rows of the
// earlier ones. An unknown id matches no rows and raises no error.
void Accounts::Delete(const std::string& userId) {
  Transaction tx(_db);
  for (const auto& [table, column] : UserOwnedRows()) {
    // Table and column names come from the fixed schema list, never from a request.
    _db.Run("DELETE FROM " + table + " WHERE " + column + " = ?", userId);
  }
  tx.Commit();
}

void Accounts::RememberRefreshToken(const std::string& tokenId, const std::string& userId,
                                    int64_t expiresAt) {
  Transaction tx(_db);
  // Storing a token also clears out the expired ones of all users.
  _db.Run("DELETE FROM refresh_tokens WHERE expires <= ?", _clock.NowSeconds());
  _db.Run("INSERT INTO refresh_tokens (token_id, user_id, expires) VALUES (?, ?, ?)", tokenId, userId,
          expiresAt);
  tx.Commit();
}

// The delete is itself the check: a row goes only if the id, the user and the expiry all fit, so a
// second call with the same token finds nothing and returns false. A token expiring exactly now
// counts as expired, matching the cleanup in RememberRefreshToken.
bool Accounts::ConsumeRefreshToken(const std::string& tokenId, const std::string& userId) {
  auto lock = _db.Lock();
  _db.Run("DELETE FROM refresh_tokens WHERE token_id = ? AND user_id = ? AND expires > ?", tokenId, userId,
          _clock.NowSeconds());
  // The change count belongs to the shared connection, so it must be read before the lock is
  // released or another thread's write could replace it.
  return _db.Changes() == 1;
}

}  // namespace devserver
