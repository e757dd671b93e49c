#pragma once
#include <map>
#include <memory>
#include <optional>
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
  // Every stored key with its value, as written (so with its kind), in key order.
  virtual std::vector<PrefEntry> Entries() const = 0;
  // Writes every entry, in order (a key given twice keeps the later value), or none of them: a store
  // that persists commits them together, so a crash part-way leaves it as it was. False when the store
  // refused them, with nothing written.
  virtual bool SetBatch(const std::vector<PrefEntry>& entries);
  // Between these, writes and deletes are held and then committed together, as SetBatch commits its
  // entries; reads see them at once. Batches nest, and only the outermost one commits. EndBatch is
  // false when the store refused the commit: then every held write is undone. AbortBatch undoes the
  // held writes of the outermost batch and leaves it, for an error that stopped a change half-way.
  virtual void BeginBatch() {}
  virtual bool EndBatch() { return true; }
  virtual void AbortBatch() {}
  // Flushes to the device. Saves are counted so tests can see that a write was flushed.
  virtual void Save() { ++_saveCount; }
  int saveCount() const { return _saveCount; }
  // Why the last write the device refused failed; empty while none has. A game cannot go on keeping
  // nothing, so whoever runs it stops when this is set.
  const std::string& writeFailure() const { return _writeFailure; }

 protected:
  void ReportWriteFailure(const std::string& why);

 private:
  int _saveCount = 0;
  std::string _writeFailure;
};

// The store in memory, which keeps batches as a persisting store does and counts its commits (a
// write outside a batch, or a whole batch), so tests can see what one change costs.
class MemoryPrefs : public PrefsStore {
 public:
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetInt(const std::string& key, int value) override { Put({key, value}); }
  void SetFloat(const std::string& key, float value) override { Put({key, value}); }
  void SetString(const std::string& key, const std::string& value) override { Put({key, value}); }
  bool HasKey(const std::string& key) const override { return _values.count(key) != 0; }
  void DeleteKey(const std::string& key) override { Put({key, std::nullopt}); }
  void DeleteAll() override { Put({"", std::nullopt, true}); }
  void BeginBatch() override { ++_batchDepth; }
  bool EndBatch() override;
  void AbortBatch() override;
  std::vector<PrefEntry> Entries() const override { return {_values.begin(), _values.end()}; }
  const std::map<std::string, PrefValue>& values() const { return _values; }
  int commitCount() const { return _commits; }

 protected:
  // A value written, a key deleted (no value), or every key deleted (`all`).
  struct Write {
    std::string key;
    std::optional<PrefValue> value;
    bool all = false;
  };
  // Makes the writes durable together, or none of them: false when the device refused them.
  virtual bool Persist(const std::vector<Write>&) { return true; }
  std::map<std::string, PrefValue> _values;

 private:
  void Put(const Write& write);
  void Apply(const Write& write);
  void Remember(const std::string& key);
  void UndoHeld();

  std::vector<Write> _held;
  std::map<std::string, std::optional<PrefValue>> _before;  // each key the batch touched, as it was
  int _batchDepth = 0;
  int _commits = 0;
};

// An SQLite database in the player's data folder. Every commit is one transaction in WAL mode with
// full sync, so a write that returned survives a crash, a batch lands whole or not at all, and a
// value is never torn. The file must hold this store's table or nothing: a database of another shape
// and a file that cannot be written are refused at open, and left as they were.
//
// For crash tests, KASHI_TEST_KILL_AT_COMMIT=N makes the process kill itself at its N-th commit,
// after the writes and before the transaction commits.
class SqlitePrefs : public MemoryPrefs {
 public:
  explicit SqlitePrefs(const std::string& path);
  ~SqlitePrefs() override;

 protected:
  bool Persist(const std::vector<Write>& writes) override;

 private:
  sqlite3* _db = nullptr;
  long _killAtCommit = 0;
  long _commitNumber = 0;
};

}  // namespace engine
