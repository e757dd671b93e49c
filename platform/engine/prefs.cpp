#include "platform/engine/prefs.h"

#include <sqlite3.h>

#include <stdexcept>

#include "platform/engine/log.h"

namespace engine {
namespace {
template <class T>
T Read(const std::map<std::string, PrefValue>& values, const std::string& key, T defaultValue) {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

enum Kind { kInt = 0, kFloat = 1, kString = 2 };

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string message = err ? err : "unknown";
    sqlite3_free(err);
    throw std::runtime_error("preferences store: " + message);
  }
}

void Bind(sqlite3_stmt* st, const std::string& key, const PrefValue& value) {
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 2, static_cast<int>(value.index()));
  if (auto* i = std::get_if<int>(&value)) sqlite3_bind_int(st, 3, *i);
  if (auto* f = std::get_if<float>(&value)) sqlite3_bind_double(st, 3, *f);
  if (auto* s = std::get_if<std::string>(&value))
    sqlite3_bind_blob(st, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
}

constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)";
}  // namespace

bool PrefsStore::SetBatch(const std::vector<PrefEntry>& entries) {
  for (const auto& [key, value] : entries) {
    if (auto* i = std::get_if<int>(&value)) SetInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value)) SetString(key, *s);
  }
  return true;
}

int MemoryPrefs::GetInt(const std::string& key, int d) const { return Read<int>(_values, key, d); }
float MemoryPrefs::GetFloat(const std::string& key, float d) const { return Read<float>(_values, key, d); }
std::string MemoryPrefs::GetString(const std::string& key, const std::string& d) const {
  return Read<std::string>(_values, key, d);
}

SqlitePrefs::SqlitePrefs(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string message = _db ? sqlite3_errmsg(_db) : "cannot open";
    sqlite3_close(_db);
    _db = nullptr;
    throw std::runtime_error("preferences store " + path + ": " + message);
  }
  sqlite3_busy_timeout(_db, 2000);
  Exec(_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
  Exec(_db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)");
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    switch (sqlite3_column_int(st, 1)) {
      case kInt: _cache[key] = sqlite3_column_int(st, 2); break;
      case kFloat: _cache[key] = static_cast<float>(sqlite3_column_double(st, 2)); break;
      default: {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(st, 2));
        _cache[key] = std::string(text ? text : "", sqlite3_column_bytes(st, 2));
      }
    }
  }
  sqlite3_finalize(st);
}

SqlitePrefs::~SqlitePrefs() {
  if (_db) sqlite3_close(_db);
}

int SqlitePrefs::GetInt(const std::string& key, int d) const { return Read<int>(_cache, key, d); }
float SqlitePrefs::GetFloat(const std::string& key, float d) const { return Read<float>(_cache, key, d); }
std::string SqlitePrefs::GetString(const std::string& key, const std::string& d) const {
  return Read<std::string>(_cache, key, d);
}
bool SqlitePrefs::HasKey(const std::string& key) const { return _cache.count(key) != 0; }

void SqlitePrefs::Write(const std::string& key, const PrefValue& value) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(_db, kUpsert, -1, &st, nullptr);
  Bind(st, key, value);
  int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    Debug::LogError("preferences store: write failed: " + std::string(sqlite3_errmsg(_db)));
    return;
  }
  _cache[key] = value;
}

bool SqlitePrefs::SetBatch(const std::vector<PrefEntry>& entries) {
  if (entries.empty()) return true;
  // One transaction: its commit is the single point at which every entry becomes durable at once.
  bool ok = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    Debug::LogError("preferences store: batch write failed: " + std::string(sqlite3_errmsg(_db)));
    return false;
  }
  sqlite3_stmt* st = nullptr;
  ok = sqlite3_prepare_v2(_db, kUpsert, -1, &st, nullptr) == SQLITE_OK;
  for (size_t i = 0; ok && i < entries.size(); ++i) {
    Bind(st, entries[i].first, entries[i].second);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
  sqlite3_finalize(st);
  if (ok) ok = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    std::string message = sqlite3_errmsg(_db);
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    Debug::LogError("preferences store: batch write failed: " + message);
    return false;
  }
  for (const auto& [key, value] : entries) _cache[key] = value;
  return true;
}

void SqlitePrefs::SetInt(const std::string& key, int value) { Write(key, value); }
void SqlitePrefs::SetFloat(const std::string& key, float value) { Write(key, value); }
void SqlitePrefs::SetString(const std::string& key, const std::string& value) { Write(key, value); }

void SqlitePrefs::DeleteKey(const std::string& key) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_step(st);
  sqlite3_finalize(st);
  _cache.erase(key);
}

void SqlitePrefs::DeleteAll() {
  Exec(_db, "DELETE FROM prefs");
  _cache.clear();
}

}  // namespace engine
