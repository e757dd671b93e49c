/*
 * Sets up the dev server's database and the small pieces of knowledge that depend on its layout.
 * CreateSchema has to run before the other code touches a table, including LoadOrCreateSetting,
 * which reads and fills the settings table. UserOwnedRows repeats table and column names from the
 * schema as plain strings, so the two have to be changed together.
 */
#include "tools/devserver/schema.h"

namespace devserver {

// IF NOT EXISTS leaves a table that is already there untouched. A column added to a statement
// below therefore shows up in new databases only, not in an existing file.
void CreateSchema(Database& db) {
  // No foreign keys are declared, so removing a users row does not remove rows elsewhere. The
  // primary keys carry rules: storage holds one row per collection, key and owner, which is the
  // conflict target of the upsert in StorageObjects::Write, and records holds one row per owner
  // for each expiry of a leaderboard, so periods with different expiries sit side by side.
  db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY, username TEXT NOT NULL UNIQUE, display_name TEXT NOT NULL DEFAULT '',
  avatar_url TEXT NOT NULL DEFAULT '', lang_tag TEXT NOT NULL DEFAULT 'en', location TEXT NOT NULL DEFAULT '',
  timezone TEXT NOT NULL DEFAULT '', metadata TEXT NOT NULL DEFAULT '{}',
  create_time INTEGER NOT NULL, update_time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS devices (id TEXT PRIMARY KEY, user_id TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS refresh_tokens (token_id TEXT PRIMARY KEY, user_id TEXT NOT NULL,
  expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS storage (
  collection TEXT NOT NULL, key TEXT NOT NULL, user_id TEXT NOT NULL, value TEXT NOT NULL,
  version TEXT NOT NULL, read INTEGER NOT NULL, write INTEGER NOT NULL,
  create_time INTEGER NOT NULL, update_time INTEGER NOT NULL, PRIMARY KEY (collection, key, user_id));
CREATE TABLE IF NOT EXISTS leaderboards (
  id TEXT PRIMARY KEY, tournament INTEGER NOT NULL, sort_order INTEGER NOT NULL, operator INTEGER NOT NULL,
  reset_schedule TEXT NOT NULL DEFAULT '', enable_ranks INTEGER NOT NULL DEFAULT 1,
  authoritative INTEGER NOT NULL DEFAULT 0, metadata TEXT NOT NULL DEFAULT '{}',
  creator_id TEXT NOT NULL DEFAULT '', create_time INTEGER NOT NULL,
  title TEXT NOT NULL DEFAULT '', description TEXT NOT NULL DEFAULT '', category INTEGER NOT NULL DEFAULT 0,
  epoch INTEGER NOT NULL DEFAULT 0, period INTEGER NOT NULL DEFAULT 0, max_size INTEGER NOT NULL DEFAULT 0,
  max_num_score INTEGER NOT NULL DEFAULT 0, join_required INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS records (
  leaderboard_id TEXT NOT NULL, owner_id TEXT NOT NULL, expiry INTEGER NOT NULL, username TEXT NOT NULL,
  score INTEGER NOT NULL, subscore INTEGER NOT NULL, num_score INTEGER NOT NULL, metadata TEXT NOT NULL,
  create_time INTEGER NOT NULL, update_time INTEGER NOT NULL,
  PRIMARY KEY (leaderboard_id, owner_id, expiry));
CREATE TABLE IF NOT EXISTS game_data (user_id TEXT PRIMARY KEY, should_fetch INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS referral_codes (user_id TEXT PRIMARY KEY, code TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS referrals (referred_id TEXT PRIMARY KEY, referrer_id TEXT NOT NULL,
  claimed INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS phone_accounts (phone TEXT PRIMARY KEY, user_id TEXT NOT NULL UNIQUE,
  device_id TEXT NOT NULL, predecessor_id TEXT);
CREATE TABLE IF NOT EXISTS otps (phone TEXT NOT NULL, requester_id TEXT NOT NULL, code TEXT NOT NULL,
  expires INTEGER NOT NULL, retry_at INTEGER NOT NULL, attempts INTEGER NOT NULL,
  PRIMARY KEY (phone, requester_id));
CREATE TABLE IF NOT EXISTS purchases (token TEXT PRIMARY KEY, user_id TEXT NOT NULL, product_id TEXT NOT NULL,
  valid INTEGER NOT NULL);
)sql");
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::pair<std::string, std::string>>& UserOwnedRows() {
  // The column differs by table because it names whichever one holds the account's id, such as
  // owner_id in records or requester_id in otps. The compiler cannot check these strings against
  // the schema.
  static const std::vector<std::pair<std::string, std::string>> rows = {
      {"users", "id"},
      {"devices", "user_id"},
      {"refresh_tokens", "user_id"},
      {"storage", "user_id"},
      {"records", "owner_id"},
      {"game_data", "user_id"},
      {"referral_codes", "user_id"},
      {"referrals", "referred_id"},
      {"phone_accounts", "user_id"},
      {"otps", "requester_id"},
  };
  return rows;
}

// The lookup and the insert share one transaction. `make` runs only when no row has the name, so a
// later call with a different `make` still gets the stored value.
std::string LoadOrCreateSetting(Database& db, const std::string& name, std::string (*make)()) {
  Transaction tx(db);
  auto query = db.Query("SELECT value FROM settings WHERE name = ?", name);
  // Nothing has been written on this path, so it needs no Commit.
  if (query.Step()) return query.Text(0);
  std::string value = make();
  db.Run("INSERT INTO settings (name, value) VALUES (?, ?)", name, value);
  tx.Commit();
  return value;
}

}  // namespace devserver
