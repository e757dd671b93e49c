/*
 * Checks typed saving and loading on top of the engine's preference store. Each new key is also
 * entered in a registry of keys and type names, which is held in memory and stored as JSON under
 * its own key. A save updates the registry if needed, writes the value and flushes; a transaction
 * groups several saves into one commit. Since the registry in memory is static, the fixture resets
 * it around each test.
 */
#include "foundation/prefs/pref_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/utils/format_error.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/testing/harness.h"

using foundation::PrefManager;

namespace {

class PrefManagerTest : public ::testing::Test {
 protected:
  // The harness gives each test its own store, but the static registry would carry over keys from
  // the previous test, and those would then not be written to the new store.
  void SetUp() override { PrefManager::ResetForTests(); }
  void TearDown() override { PrefManager::ResetForTests(); }
  engine::PrefsStore& store() { return harness.world().prefs(); }
  engine::testkit::Harness harness;
};

TEST_F(PrefManagerTest, FirstSaveRegistersTheKeyAndFlushesBothWrites) {
  PrefManager::SaveInt("PlayerCoin", 1000);
  EXPECT_EQ(store().GetString("AllPrefKeyTypePairs"), R"({"items":[{"Key":"PlayerCoin","Value":"int"}]})");
  EXPECT_EQ(store().GetInt("PlayerCoin"), 1000);
  // The registry and the value are two writes but share one flush.
  EXPECT_EQ(store().saveCount(), 1);

  // A known key does not rewrite the registry; every save still flushes.
  store().SetString("AllPrefKeyTypePairs", "untouched");
  PrefManager::SaveInt("PlayerCoin", 5);
  EXPECT_EQ(store().GetString("AllPrefKeyTypePairs"), "untouched");
  EXPECT_EQ(store().saveCount(), 2);
}

TEST_F(PrefManagerTest, RegistryRecordsTheFirstTypeWrittenInWriteOrder) {
  // The recorded name is the stored form, not the C++ type: a bool is kept as an int, and a long
  // as text, such as "42" below.
  PrefManager::SaveBool("Flag", true);
  PrefManager::SaveString("Flag", "text");  // first type wins
  PrefManager::SaveLong("EndTime", 42);
  PrefManager::SaveFloat("Volume", 0.5f);
  PrefManager::SaveString("PurchasedAvatars", "a");
  EXPECT_EQ(PrefManager::GetAllPrefKeyTypePairs(),
            R"({"items":[{"Key":"Flag","Value":"int"},{"Key":"EndTime","Value":"string"},)"
            R"({"Key":"Volume","Value":"float"},{"Key":"PurchasedAvatars","Value":"string"}]})");
  EXPECT_EQ(store().GetString("EndTime"), "42");
  EXPECT_EQ(store().GetString("Flag"), "text");
  EXPECT_FALSE(PrefManager::GetAllPrefKeyTypePairsCollection().ContainsKey("AllPrefKeyTypePairs"));
}

TEST_F(PrefManagerTest, RegistryIsReadFromTheStoreOnceAndKeptAcrossDeletes) {
  // The store must be filled before the first save, because that save loads the registry and later
  // ones use the copy in memory.
  store().SetString("AllPrefKeyTypePairs", R"({"items":[{"Key":"Old","Value":"float"}]})");
  PrefManager::SaveInt("New", 1);
  auto& registry = PrefManager::GetAllPrefKeyTypePairsCollection();
  EXPECT_EQ(registry.Keys(), (std::vector<std::string>{"Old", "New"}));

  PrefManager::DeleteData("New");
  EXPECT_FALSE(PrefManager::HasData("New"));
  EXPECT_EQ(PrefManager::LoadInt("New", 7), 7);
  // Deleting removes the value but not the registration.
  EXPECT_TRUE(registry.ContainsKey("New"));

  // After an erase of the store the first new key stores the whole memory registry again.
  int saves = store().saveCount();
  PrefManager::DeleteAllData();
  EXPECT_EQ(store().saveCount(), saves + 1);
  // New is still known in memory, so this save does not write the registry and the store stays
  // without one. Only the unknown key Newer causes the full write.
  PrefManager::SaveInt("New", 2);
  EXPECT_FALSE(store().HasKey("AllPrefKeyTypePairs"));
  PrefManager::SaveInt("Newer", 3);
  EXPECT_EQ(
      store().GetString("AllPrefKeyTypePairs"),
      R"({"items":[{"Key":"Old","Value":"float"},{"Key":"New","Value":"int"},{"Key":"Newer","Value":"int"}]})");
}

TEST_F(PrefManagerTest, ATransactionIsOneCommitAndAnErrorInsideItUndoesItAll) {
  // Commits are counted on the in-memory store, so the cast throws if the harness supplies another
  // kind.
  auto& s = dynamic_cast<engine::MemoryPrefs&>(store());
  PrefManager::SaveInt("PlayerCoin", 5);
  int commits = s.commitCount();
  {
    PrefManager::Transaction change;
    PrefManager::SaveInt("PlayerCoin", 6);
    PrefManager::SaveInt("PlayerStar", 2);
    EXPECT_EQ(PrefManager::LoadInt("PlayerCoin", 0), 6) << "reads see the change under way";
  }
  // Leaving the scope commits once, covering both values and the registry entry for the new key
  // PlayerStar.
  EXPECT_EQ(s.commitCount(), commits + 1);
  const std::string registry = PrefManager::GetAllPrefKeyTypePairs();

  commits = s.commitCount();
  try {
    PrefManager::Transaction change;
    PrefManager::SaveInt("PlayerCoin", 7);
    PrefManager::SaveBool("GrantToken", true);
    // Unwinding destroys the transaction without a normal exit, which undoes its writes:
    // PlayerCoin returns from 7 to 6. The registry in memory must go back too, or a later save of
    // GrantToken would take the key as known and never record it.
    throw std::runtime_error("stopped half-way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(s.commitCount(), commits);
  EXPECT_EQ(PrefManager::LoadInt("PlayerCoin", 0), 6);
  EXPECT_FALSE(PrefManager::HasData("GrantToken"));
  EXPECT_EQ(PrefManager::GetAllPrefKeyTypePairs(), registry) << "the undone key is not registered";
  EXPECT_FALSE(PrefManager::GetAllPrefKeyTypePairsCollection().ContainsKey("GrantToken"));
}

TEST_F(PrefManagerTest, LoadLongAndLoadBool) {
  struct Case {
    const char* stored;  // null: absent
    int64_t expected;
  };
  // Empty text counts as absent and gives the default 5, but "0" is a real value and must not.
  // INT64_MIN checks the lower bound.
  for (Case c : {Case{nullptr, 5}, Case{"", 5}, Case{"0", 0}, Case{"-9223372036854775808", INT64_MIN},
                 Case{"637000000000000000", 637000000000000000}}) {
    if (c.stored)
      store().SetString("T", c.stored);
    else
      store().DeleteKey("T");
    EXPECT_EQ(PrefManager::LoadLong("T", 5), c.expected) << (c.stored ? c.stored : "absent");
  }
  PrefManager::SaveLong("T", 0);
  EXPECT_EQ(store().GetString("T"), "0");
  EXPECT_EQ(PrefManager::LoadLong("T", 5), 0);

  // Corrupt text throws and does not fall back to the default. The second value is one above the
  // largest int64.
  for (const char* corrupt : {"12abc", "9223372036854775808", "1.5"}) {
    store().SetString("T", corrupt);
    EXPECT_THROW(PrefManager::LoadLong("T", 5), foundation::FormatError) << corrupt;
  }

  // Only a stored 1 reads as true. A stored 2 gives false even though the default is true.
  store().SetInt("B", 2);
  EXPECT_FALSE(PrefManager::LoadBool("B", true));
  store().SetInt("B", 1);
  EXPECT_TRUE(PrefManager::LoadBool("B", false));
  EXPECT_TRUE(PrefManager::LoadBool("Absent", true));
  EXPECT_FALSE(PrefManager::LoadBool("Absent", false));
}

TEST_F(PrefManagerTest, UnreadableRegistryStartsEmptyInsteadOfFailingEverySave) {
  // Text that cannot be parsed is replaced by a fresh registry at the next new key, with a single
  // warning, and the value itself is still saved.
  store().SetString("AllPrefKeyTypePairs", "{not json");
  engine::LogCapture log;
  PrefManager::SaveInt("PlayerCoin", 3);
  EXPECT_EQ(store().GetInt("PlayerCoin"), 3);
  EXPECT_EQ(store().GetString("AllPrefKeyTypePairs"), R"({"items":[{"Key":"PlayerCoin","Value":"int"}]})");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

}  // namespace
