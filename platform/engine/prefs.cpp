/*
 * Serves preference reads from an in-memory map and sends writes through Persist, which
 * SqlitePrefs implements as one database transaction. Outside a batch a write is persisted first
 * and applied to the map after. Inside a batch it is applied at once and held until the outermost
 * EndBatch persists all held writes together. The old values kept in _before let a refused or
 * aborted batch be undone. SqlitePrefs fills the map from the table once, at construction.
 */
#include "platform/engine/prefs.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "platform/engine/log.h"

namespace engine {
namespace {
template <class T>
T Read(const std::map<std::string, PrefValue>& values, const std::string& key, T defaultValue) {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  // No conversion between kinds: an int 3 read as a float gives the default, not 3.0.
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

// These numbers are stored in the kind column and must equal the positions in PrefValue, because
// Bind writes value.index(). Reordering the variant would misread existing files.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    // Copied before the free, since SQLite allocated the message and the exception outlives it.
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
  // A string goes in as a blob with its length, so embedded zero bytes survive the round trip.
  if (auto* s = std::get_if<std::string>(&value))
    sqlite3_bind_blob(st, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
}

constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)";
}  // namespace

bool PrefsStore::SetBatch(const std::vector<PrefEntry>& entries) {
  // All or nothing only in a store that overrides the batch methods; in the base class they do
  // nothing.
  BeginBatch();
  for (const auto& [key, value] : entries) {
    if (auto* i = std::get_if<int>(&value)) SetInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value)) SetString(key, *s);
  }
  return EndBatch();
}

void PrefsStore::ReportWriteFailure(const std::string& why) {
  _writeFailure = why;
  Debug::LogError("preferences store: " + why);
}

int MemoryPrefs::GetInt(const std::string& key, int d) const {
  return Read<int>(_values, key, d);
}
float MemoryPrefs::GetFloat(const std::string& key, float d) const {
  return Read<float>(_values, key, d);
}
std::string MemoryPrefs::GetString(const std::string& key, const std::string& d) const {
  return Read<std::string>(_values, key, d);
}

void MemoryPrefs::Apply(const Write& write) {
  // Tested first, because a delete-all also carries no value and would otherwise erase just the
  // empty key.
  if (write.all)
    _values.clear();
  else if (write.value)
    _values[write.key] = *write.value;
  else
    _values.erase(write.key);
}

void MemoryPrefs::Remember(const std::string& key) {
  // Only the first touch in a batch counts. If a key goes from 1 to 2 to 3, the value to restore
  // is 1.
  if (_before.count(key)) return;
  auto it = _values.find(key);
  _before.emplace(key, it == _values.end() ? std::nullopt : std::optional<PrefValue>(it->second));
}

// Outside a batch the map changes only after Persist succeeds, so a refused write leaves reads as
// they were. In a batch the old values must be remembered before Apply overwrites them.
void MemoryPrefs::Put(const Write& write) {
  if (_batchDepth > 0) {
    if (write.all)
      for (const auto& entry : _values) Remember(entry.first);
    else
      Remember(write.key);
    Apply(write);
    _held.push_back(write);
    return;
  }
  if (!Persist({write})) return;
  Apply(write);
  ++_commits;
}

void MemoryPrefs::UndoHeld() {
  for (auto& [key, value] : _before) {
    // An empty optional means the key did not exist before the batch, so undoing removes it.
    if (value)
      _values[key] = std::move(*value);
    else
      _values.erase(key);
  }
  _before.clear();
  _held.clear();
}

bool MemoryPrefs::EndBatch() {
  // An end without a begin is harmless: the depth stays at 0. With two batches open, the inner end
  // takes the depth from 2 to 1 and returns true with nothing committed yet.
  if (_batchDepth == 0 || --_batchDepth > 0) return true;
  if (_held.empty()) return true;
  if (!Persist(_held)) {
    UndoHeld();
    return false;
  }
  ++_commits;
  _before.clear();
  _held.clear();
  return true;
}

void MemoryPrefs::AbortBatch() {
  if (_batchDepth == 0) return;
  --_batchDepth;
  UndoHeld();
}

SqlitePrefs::SqlitePrefs(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails; it holds the message and still
    // has to be closed.
    std::string message = _db ? sqlite3_errmsg(_db) : "cannot open";
    sqlite3_close(_db);
    _db = nullptr;
    throw std::runtime_error("preferences store " + path + ": " + message);
  }
  // The destructor does not run when a constructor throws, so the handle is closed here.
  // Statements must be finalized before this is called, or sqlite3_close refuses with a busy
  // error.
  auto refuse = [&](const std::string& why) {
    sqlite3_close(_db);
    _db = nullptr;
    throw std::runtime_error("preferences store " + path + " " + why + "; it is left as it was");
  };
  // Checked before anything writes to the file (switching to WAL alone rewrites its header), so a file
  // refused here keeps every byte.
  if (sqlite3_db_readonly(_db, "main") == 1) refuse("cannot be written");
  // Waits up to 2000 milliseconds for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(_db, 2000);
  {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT name FROM pragma_table_info('prefs')", -1, &st, nullptr) !=
        SQLITE_OK) {
      const std::string message = sqlite3_errmsg(_db);
      sqlite3_finalize(st);
      refuse("cannot be read (" + message + ")");
    }
    std::vector<std::string> columns;
    while (sqlite3_step(st) == SQLITE_ROW)
      columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    // A table that does not exist yields no rows, so an empty list means a new store and passes.
    // Otherwise the names and their order must match exactly.
    if (!columns.empty() && columns != std::vector<std::string>{"key", "kind", "value"})
      refuse("holds a prefs table of another shape");
  }
  try {
    Exec(_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    Exec(_db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)");
  } catch (const std::exception& e) {
    sqlite3_close(_db);
    _db = nullptr;
    throw std::runtime_error("preferences store " + path + ": " + e.what());
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    switch (sqlite3_column_int(st, 1)) {
      case kInt:
        _values[key] = sqlite3_column_int(st, 2);
        break;
      case kFloat:
        _values[key] = static_cast<float>(sqlite3_column_double(st, 2));
        break;
      // The length comes from SQLite, not from a terminator. An empty blob reads as a null
      // pointer, which becomes an empty string.
      default: {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(st, 2));
        _values[key] = std::string(text ? text : "", sqlite3_column_bytes(st, 2));
      }
    }
  }
  sqlite3_finalize(st);
  if (const char* kill = std::getenv("KASHI_TEST_KILL_AT_COMMIT"))
    _killAtCommit = std::strtol(kill, nullptr, 10);
}

SqlitePrefs::~SqlitePrefs() {
  if (_db) sqlite3_close(_db);
}

// Runs the writes in order inside one transaction. After the first failure `ok` stays false, the
// remaining steps are skipped, and control falls through to the rollback.
bool SqlitePrefs::Persist(const std::vector<Write>& writes) {
  // One transaction: its commit is the single point at which every write becomes durable at once.
  bool ok = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  ok = ok && sqlite3_prepare_v2(_db, kUpsert, -1, &upsert, nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?", -1, &erase, nullptr) == SQLITE_OK;
  for (size_t i = 0; ok && i < writes.size(); ++i) {
    const Write& w = writes[i];
    if (w.all) {
      ok = sqlite3_exec(_db, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
      continue;
    }
    sqlite3_stmt* st = w.value ? upsert : erase;
    if (w.value)
      Bind(st, w.key, *w.value);
    else
      sqlite3_bind_text(st, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_TRANSIENT);
    ok = sqlite3_step(st) == SQLITE_DONE;
    // Both statements are reused across the loop, so each must be reset before its next bind.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
  sqlite3_finalize(upsert);
  sqlite3_finalize(erase);
  // The count starts at 1, so the default _killAtCommit of 0 never matches.
  if (ok && ++_commitNumber == _killAtCommit) ::raise(SIGKILL);
  if (ok) ok = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    // Copied before the rollback, which would replace the connection's error message.
    const std::string message = sqlite3_errmsg(_db);
    // Autocommit is off only while a transaction is open, so nothing is rolled back when BEGIN
    // itself failed.
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    ReportWriteFailure("write failed: " + message);
    return false;
  }
  return true;
}

}  // namespace engine
