#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

// One prepared statement; values are only ever bound, never spliced into the SQL text.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;

  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, int value) { return Bind(index, int64_t(value)); }
  Statement& Bind(int index, bool value) { return Bind(index, int64_t(value ? 1 : 0)); }
  Statement& Bind(int index, std::string_view value);
  Statement& Bind(int index, const std::string& value) { return Bind(index, std::string_view(value)); }
  Statement& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }
  Statement& Bind(int index, std::nullptr_t);
  Statement& Bind(int index, const std::optional<std::string>& value);

  // Advances to the next row; false once the statement is done.
  bool Step();
  // Runs a statement that yields no rows.
  void Run();

  int64_t Int(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3* _db;
  sqlite3_stmt* _stmt = nullptr;
};

// The SQLite file (or an in-memory database) behind every store. One connection serialised by one
// recursive mutex: a store operation may call another store's while holding it.
class Database {
 public:
  // An empty path opens a private in-memory database.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void Exec(const char* sql);
  template <typename... Args>
  Statement Query(std::string_view sql, const Args&... args) {
    Statement statement(_db, sql);
    int index = 1;
    (statement.Bind(index++, args), ...);
    return statement;
  }
  template <typename... Args>
  void Run(std::string_view sql, const Args&... args) {
    Query(sql, args...).Run();
  }
  int Changes() const { return sqlite3_changes(_db); }

  std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock<std::recursive_mutex>(_mutex); }

 private:
  sqlite3* _db = nullptr;
  std::recursive_mutex _mutex;
};

// A savepoint, so transactions nest when one store operation runs inside another. Rolled back unless
// committed.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Database& _db;
  std::unique_lock<std::recursive_mutex> _lock;
  bool _done = false;
};

}  // namespace devserver
