#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

using PrefValue = std::variant<int, float, std::string>;
using PrefEntry = std::pair<std::string, PrefValue>;

// The key-value preferences store: int, float and string values by key. Reading a key as another
// type than it was written with returns the default, as the engine store this mirrors does.
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  virtual float GetFloat(const std::string& key, float defaultValue = 0) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Writes every entry, in order (a key given twice keeps the later value), or none of them: a store
  // that persists commits them together, so a crash part-way leaves it as it was. False when the store
  // refused them, with nothing written.
  virtual bool SetBatch(const std::vector<PrefEntry>& entries);
  // Flushes to the device. Saves are counted so tests can see that a write was flushed.
  virtual void Save() { ++_saveCount; }
  int saveCount() const { return _saveCount; }

 private:
  int _saveCount = 0;
};

class MemoryPrefs : public PrefsStore {
 public:
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetInt(const std::string& key, int value) override { _values[key] = value; }
  void SetFloat(const std::string& key, float value) override { _values[key] = value; }
  void SetString(const std::string& key, const std::string& value) override { _values[key] = value; }
  bool HasKey(const std::string& key) const override { return _values.count(key) != 0; }
  void DeleteKey(const std::string& key) override { _values.erase(key); }
  void DeleteAll() override { _values.clear(); }
  const std::map<std::string, PrefValue>& values() const { return _values; }

 private:
  std::map<std::string, PrefValue> _values;
};

// An SQLite database in the player's data folder. Every write is its own committed transaction in
// WAL mode with full sync, so a write that returned survives a crash, and a value is never torn.
class SqlitePrefs : public PrefsStore {
 public:
  explicit SqlitePrefs(const std::string& path);
  ~SqlitePrefs() override;
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  bool SetBatch(const std::vector<PrefEntry>& entries) override;

 private:
  void Write(const std::string& key, const PrefValue& value);
  std::map<std::string, PrefValue> _cache;  // the whole store, read once at open
  sqlite3* _db = nullptr;
};

}  // namespace engine
