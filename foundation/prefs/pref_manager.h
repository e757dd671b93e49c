#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/utils/ordered_dictionary.h"
#include "platform/engine/prefs.h"

namespace foundation {

// The game's typed gateway to the engine's preferences store (that of the current world). Every save
// registers its key, with the kind first written under it, in the registry kept under
// "AllPrefKeyTypePairs" (what the cloud backup walks), and flushes the store at once. The registry is
// process-wide: neither a restart of the game's services nor an erase of the store resets it.
class PrefManager {
 public:
  static constexpr const char* AllPrefKeyTypePairsKey = "AllPrefKeyTypePairs";

  static void InitializeData();

  static void SaveInt(const std::string& key, int value);
  static void SaveFloat(const std::string& key, float value);
  static void SaveString(const std::string& key, const std::string& value);
  // Stored as the int 1 or 0.
  static void SaveBool(const std::string& key, bool value);
  // Stored as decimal text.
  static void SaveLong(const std::string& key, int64_t value);
  // Saves several values as one write: each key is registered as its typed save would register it,
  // and the values go to the store together with the registry, so that all of them land or none do.
  // False when the store refused them; then neither the store nor the registry has changed.
  static bool SaveBatch(const std::vector<engine::PrefEntry>& entries);

  // While one is alive, every save and delete of the current store is held and then committed as one,
  // so that one change the player sees (a win, a grant, a claim) lands whole or not at all: it is
  // undone when the store refuses the commit or an error escapes before the transaction ends. Reads
  // see the held values. Transactions nest; the outermost commits.
  class Transaction {
   public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    engine::PrefsStore& _store;
    int _uncaughtExceptions;
    OrderedDictionary<std::string, std::string> _registry;
    std::string _registryText;
  };

  static int LoadInt(const std::string& key, int defaultValue);
  static float LoadFloat(const std::string& key, float defaultValue);
  static std::string LoadString(const std::string& key, const std::string& defaultValue);
  // True exactly when the stored int is 1.
  static bool LoadBool(const std::string& key, bool defaultValue);
  // The default when the key is absent or holds "". Throws FormatError when the text is not a 64-bit
  // decimal integer; callers reading state at start-up treat that as absent.
  static int64_t LoadLong(const std::string& key, int64_t defaultValue);

  // Deleted keys stay in the registry.
  static void DeleteData(const std::string& key);
  static void DeleteAllData();
  static bool HasData(const std::string& key);

  static std::string GetAllPrefKeyTypePairs();
  // The live registry: preference key → "int", "float" or "string", in the order keys were first written.
  static OrderedDictionary<std::string, std::string>& GetAllPrefKeyTypePairsCollection();

  // Forgets the registry kept in memory, as a new process would; for tests.
  static void ResetForTests();

 private:
  static std::string _allPrefKeyTypePairs;
  static OrderedDictionary<std::string, std::string> _prefKeyTypePairCollection;
  static bool _initializedData;
};

}  // namespace foundation
