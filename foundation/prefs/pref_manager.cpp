/*
 * Reads and writes typed preferences in the current world's store and keeps a JSON registry of
 * every key saved through it, with the kind first written. The typed saves all go through
 * SaveBatch, which writes the registry in the same batch as the values whenever a key is new.
 * Loads go straight to the store and never touch the registry. The registry lives in memory twice,
 * as a dictionary and as its serialized text, and both must change together. InitializeData has to
 * run before either is read, so each method that uses them calls it first. Transaction snapshots
 * both, so that a failed commit can put them back.
 */
#include "foundation/prefs/pref_manager.h"

#include <exception>

#include "foundation/utils/format_error.h"
#include "foundation/utils/json_serialization_utility.h"
#include "foundation/utils/number_parsing.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace foundation {
namespace {
engine::PrefsStore& Store() {
  return engine::World::Current().prefs();
}
// The registry's names of the store's kinds, in the order of engine::PrefValue's alternatives.
constexpr const char* kTypeNames[] = {"int", "float", "string"};
}  // namespace

std::string PrefManager::_allPrefKeyTypePairs;
OrderedDictionary<std::string, std::string> PrefManager::_prefKeyTypePairCollection;
bool PrefManager::_initializedData = false;

void PrefManager::InitializeData() {
  if (_initializedData) return;
  _allPrefKeyTypePairs = Store().GetString(AllPrefKeyTypePairsKey, "");
  try {
    _prefKeyTypePairCollection =
        JsonSerializationUtility::DeserializeDictionary<std::string, std::string>(_allPrefKeyTypePairs);
  } catch (const std::exception& e) {
    // Started empty, the registry would make the next backup upload only the keys written since and
    // overwrite the good cloud copy with it. Rebuilt here, before anything can read it, from the keys
    // the store holds, each with the kind it was written as.
    engine::Debug::LogWarning(
        std::string("The preference key registry is unreadable and is rebuilt from the stored keys: ") +
        e.what());
    // Starts from empty, so the collection ends up holding just what the loop finds in the store.
    // The registry's own entry is skipped there, since it is bookkeeping and not a preference.
    _prefKeyTypePairCollection.Clear();
    for (const auto& [key, value] : Store().Entries())
      if (key != AllPrefKeyTypePairsKey) _prefKeyTypePairCollection.Add(key, kTypeNames[value.index()]);
    _allPrefKeyTypePairs = JsonSerializationUtility::SerializeDictionary(_prefKeyTypePairCollection);
    // Writing the rebuilt text back lets the next process read it normally instead of rebuilding
    // again.
    Store().SetString(AllPrefKeyTypePairsKey, _allPrefKeyTypePairs);
    Store().Save();
  }
  // Set last, so if the rebuild itself throws, the next call starts over instead of using a
  // half-filled registry.
  _initializedData = true;
}

// A first save of a key and its registration are one commit, so the backup never misses a stored key.
void PrefManager::SaveInt(const std::string& key, int value) {
  SaveBatch({{key, value}});
}

void PrefManager::SaveFloat(const std::string& key, float value) {
  SaveBatch({{key, value}});
}

void PrefManager::SaveString(const std::string& key, const std::string& value) {
  SaveBatch({{key, value}});
}

void PrefManager::SaveBool(const std::string& key, bool value) {
  // The ternary yields an int, so the key is registered as "int" and LoadBool can read it with
  // GetInt.
  SaveBatch({{key, value ? 1 : 0}});
}

void PrefManager::SaveLong(const std::string& key, int64_t value) {
  // The store has no 64-bit kind, so the number travels as text and its key is registered as
  // "string".
  SaveBatch({{key, std::to_string(value)}});
}

bool PrefManager::SaveBatch(const std::vector<engine::PrefEntry>& entries) {
  InitializeData();
  // Works on a copy, so a refused write can return without having to undo anything in the live
  // registry.
  OrderedDictionary<std::string, std::string> registry = _prefKeyTypePairCollection;
  bool registryChanged = false;
  for (const auto& [key, value] : entries) {
    // The first kind stays: a key saved as an int and later as a string is still listed as "int".
    // A key that appears twice in one batch is also registered once.
    if (registry.ContainsKey(key)) continue;
    registry.Add(key, kTypeNames[value.index()]);
    registryChanged = true;
  }
  std::vector<engine::PrefEntry> writes;
  writes.reserve(entries.size() + 1);
  std::string registryText = _allPrefKeyTypePairs;
  if (registryChanged) {
    registryText = JsonSerializationUtility::SerializeDictionary(registry);
    // Goes into the same batch as the values, so a stored key and its registration cannot be
    // separated.
    writes.emplace_back(AllPrefKeyTypePairsKey, registryText);
  }
  writes.insert(writes.end(), entries.begin(), entries.end());
  if (!Store().SetBatch(writes)) return false;
  // The memory copies are replaced only once the store has accepted the batch. Without a new key,
  // this puts back equal contents.
  _prefKeyTypePairCollection = std::move(registry);
  _allPrefKeyTypePairs = std::move(registryText);
  Store().Save();
  return true;
}

PrefManager::Transaction::Transaction() : _store(Store()), _uncaughtExceptions(std::uncaught_exceptions()) {
  // Runs before BeginBatch, so a registry rebuild is written outside the batch and an aborted
  // transaction does not discard it.
  InitializeData();
  _registry = _prefKeyTypePairCollection;
  _registryText = _allPrefKeyTypePairs;
  _store.BeginBatch();
}

PrefManager::Transaction::~Transaction() {
  bool landed = false;
  // Compares counts instead of testing for zero, so a transaction opened while another exception
  // is already unwinding can still commit. Starting at 0 and ending at 1 aborts; starting and
  // ending at 1 commits.
  if (std::uncaught_exceptions() > _uncaughtExceptions)
    _store.AbortBatch();
  else
    landed = _store.EndBatch();
  if (landed) {
    _store.Save();
    return;
  }
  // Keys first registered by the change that did not land are not in the store either.
  _prefKeyTypePairCollection = std::move(_registry);
  _allPrefKeyTypePairs = std::move(_registryText);
}

int PrefManager::LoadInt(const std::string& key, int defaultValue) {
  return Store().GetInt(key, defaultValue);
}

float PrefManager::LoadFloat(const std::string& key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}

std::string PrefManager::LoadString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}

bool PrefManager::LoadBool(const std::string& key, bool defaultValue) {
  // The default is turned into 1 or 0 first, so a missing key passes the same test as a stored
  // one. A stored 2 reads as false.
  return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

int64_t PrefManager::LoadLong(const std::string& key, int64_t defaultValue) {
  if (!Store().HasKey(key)) return defaultValue;
  std::string text = Store().GetString(key, "");
  if (text.empty()) return defaultValue;
  auto value = TryParseInt64(text);
  if (!value) throw FormatError("The value under \"" + key + "\" is not a 64-bit integer.");
  return *value;
}

void PrefManager::DeleteData(const std::string& key) {
  Store().DeleteKey(key);
  Store().Save();
}

void PrefManager::DeleteAllData() {
  Store().DeleteAll();
  Store().Save();
}

bool PrefManager::HasData(const std::string& key) {
  return Store().HasKey(key);
}

std::string PrefManager::GetAllPrefKeyTypePairs() {
  InitializeData();
  return _allPrefKeyTypePairs;
}

OrderedDictionary<std::string, std::string>& PrefManager::GetAllPrefKeyTypePairsCollection() {
  InitializeData();
  // Hands out the live object. Changing it directly leaves the serialized text behind, and each
  // successful SaveBatch assigns new contents to it, so no iterator should be kept across a save.
  return _prefKeyTypePairCollection;
}

void PrefManager::ResetForTests() {
  _allPrefKeyTypePairs.clear();
  _prefKeyTypePairCollection.Clear();
  _initializedData = false;
}

}  // namespace foundation
