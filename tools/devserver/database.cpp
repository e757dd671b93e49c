/*
 * Wraps one SQLite connection, its prepared statements and nested transactions in C++ objects,
 * turning SQLite failures into exceptions. Database::Query prepares a statement and binds its
 * values, after which Step moves through the rows and Int or Text read the current one. A
 * Transaction holds the connection's recursive mutex for its whole life, so one thread can open
 * another inside it while other threads wait.
 */
#include "tools/devserver/database.h"

#include <stdexcept>

namespace devserver {
namespace {

// The message is the connection's latest error, so this must run before any other call on the
// connection.
[[noreturn]] void Fail(sqlite3* db, const char* what) {
  throw std::runtime_error(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db));
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : _db(db) {
  if (sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &_stmt, nullptr) != SQLITE_OK) Fail(db, "prepare");
}

Statement::~Statement() {
  sqlite3_finalize(_stmt);
}

Statement::Statement(Statement&& other) noexcept : _db(other._db), _stmt(other._stmt) {
  // Clearing the source leaves its destructor a null statement, which sqlite3_finalize ignores;
  // otherwise both objects would finalize the same one.
  other._stmt = nullptr;
}

Statement& Statement::Bind(int index, int64_t value) {
  if (sqlite3_bind_int64(_stmt, index, value) != SQLITE_OK) Fail(_db, "bind");
  return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, as the caller's string may be gone by the time
  // Query's returned statement is stepped.
  if (sqlite3_bind_text(_stmt, index, value.data(), int(value.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
    Fail(_db, "bind");
  }
  return *this;
}

Statement& Statement::Bind(int index, std::nullptr_t) {
  if (sqlite3_bind_null(_stmt, index) != SQLITE_OK) Fail(_db, "bind");
  return *this;
}

Statement& Statement::Bind(int index, const std::optional<std::string>& value) {
  return value ? Bind(index, std::string_view(*value)) : Bind(index, nullptr);
}

bool Statement::Step() {
  int rc = sqlite3_step(_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail(_db, "step");
}

void Statement::Run() {
  while (Step()) {
  }
}

int64_t Statement::Int(int column) const {
  return sqlite3_column_int64(_stmt, column);
}

std::string Statement::Text(int column) const {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
  // The byte count is asked for after the text, since fetching the text may convert the value.
  // NULL reads as empty text, so IsNull is needed to tell them apart.
  return text ? std::string(text, size_t(sqlite3_column_bytes(_stmt, column))) : std::string();
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(_stmt, column) == SQLITE_NULL;
}

Database::Database(const std::string& path) {
  std::string name = path.empty() ? ":memory:" : path;
  if (sqlite3_open_v2(name.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
    // SQLite usually hands back a connection even when opening fails. It is closed here because
    // the destructor does not run for a constructor that throws.
    sqlite3_close(_db);
    throw std::runtime_error("cannot open database " + name + ": " + message);
  }
  Exec("PRAGMA foreign_keys = ON");
  if (!path.empty()) Exec("PRAGMA journal_mode = WAL");
}

Database::~Database() {
  sqlite3_close(_db);
}

void Database::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("sqlite exec: " + message);
  }
}

Transaction::Transaction(Database& db) : _db(db), _lock(db.Lock()) {
  // Nested savepoints may share this name, as SQLite picks the most recent one. Inner work becomes
  // permanent only when the outermost is released.
  _db.Exec("SAVEPOINT tx");
}

Transaction::~Transaction() {
  if (_done) return;
  try {
    // ROLLBACK TO undoes the changes but keeps the savepoint open, so RELEASE must follow to
    // remove it.
    _db.Exec("ROLLBACK TO tx");
    _db.Exec("RELEASE tx");
  } catch (...) {
    // A failed rollback leaves nothing better to do in a destructor.
  }
}

void Transaction::Commit() {
  _db.Exec("RELEASE tx");
  // Set only after the release succeeded, so a failed commit is still rolled back by the
  // destructor.
  _done = true;
}

}  // namespace devserver
