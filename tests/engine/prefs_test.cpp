/*
 * Checks the preference stores: typed reads, nested and aborted batches, refused commits and, for
 * the SQLite store, what survives a reopen or a kill and which files are refused at open. One
 * template runs the same typed checks on the memory and the SQLite store. Batch rules are tested
 * in memory first and then once on disk. Disk tests take their paths from TempDb, and two of them
 * run store code in a forked child that reports back through a pipe.
 */
#include "platform/engine/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace engine;

namespace {

std::string TempDb(const char* name) {
  // The process id keeps test processes running at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("kashi_prefs_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / name;
  std::filesystem::remove(path);
  // SQLite keeps its write-ahead log and shared memory next to the database under these names, so
  // leftovers of an earlier run have to go with it. Removing a file that doesn't exist is not an
  // error.
  std::filesystem::remove(path.string() + "-wal");
  std::filesystem::remove(path.string() + "-shm");
  return path.string();
}

// Expects a store without a key "n" or "f", and ends with DeleteAll, so the caller can go on with
// its own keys.
template <class Store>
void CheckTypedSemantics(Store& s) {
  s.SetInt("n", 7);
  EXPECT_EQ(s.GetInt("n", -1), 7);
  EXPECT_EQ(s.GetString("n", "default"), "default") << "an int read as a string is the default";
  EXPECT_EQ(s.GetFloat("n", 1.5f), 1.5f);
  // Writing another type to the same key replaces the type along with the value: the int read
  // falls back to its default.
  s.SetString("n", "text");
  EXPECT_EQ(s.GetInt("n", -1), -1);
  EXPECT_EQ(s.GetString("n"), "text");
  s.SetFloat("f", 0.25f);
  EXPECT_EQ(s.GetFloat("f"), 0.25f);
  EXPECT_TRUE(s.HasKey("f"));
  s.DeleteKey("f");
  EXPECT_FALSE(s.HasKey("f"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("n"));
}

TEST(Prefs, MemoryStoreKeepsTypes) {
  MemoryPrefs s;
  CheckTypedSemantics(s);
}

TEST(Prefs, SqliteStoreKeepsTypesAndReopens) {
  auto path = TempDb("types.db");
  {
    SqlitePrefs s(path);
    CheckTypedSemantics(s);
    // The explicit length of 3 keeps the NUL inside the string. Built from the bare literal it
    // would end after "a", and a store that cuts at NUL would go unnoticed.
    s.SetString("name", std::string("a\0b", 3));
    s.SetInt("coins", 1000);
    s.SetFloat("volume", 0.5f);
  }
  SqlitePrefs s(path);
  EXPECT_EQ(s.GetString("name"), std::string("a\0b", 3));
  EXPECT_EQ(s.GetInt("coins"), 1000);
  EXPECT_EQ(s.GetFloat("volume"), 0.5f);
}

TEST(Prefs, AReturnedWriteSurvivesSigkill) {
  auto path = TempDb("kill.db");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    SqlitePrefs s(path);
    for (int i = 0; i < 50; ++i) s.SetInt("k" + std::to_string(i), i);
    s.SetString("last", "written");
    char c = 1;
    // The byte is sent only after the last Set call has returned, so when the parent reads it, all
    // 51 writes count as returned. _exit keeps the child from running the test program's exit
    // handlers.
    if (write(ready[1], &c, 1) != 1) _exit(3);
    pause();  // killed here, with no chance to close the database
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  kill(child, SIGKILL);
  int status;
  waitpid(child, &status, 0);
  // Proves the child died from the signal and did not leave through one of its _exit calls.
  ASSERT_TRUE(WIFSIGNALED(status));
  SqlitePrefs s(path);
  EXPECT_EQ(s.GetString("last"), "written");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(s.GetInt("k" + std::to_string(i), -1), i);
}

TEST(Prefs, ABatchIsHeldVisibleAndCommittedOnceByTheOutermostEnd) {
  MemoryPrefs s;
  s.SetInt("coins", 5);
  const int before = s.commitCount();
  s.BeginBatch();
  s.SetInt("coins", 6);
  s.BeginBatch();
  s.SetString("token", "1");
  // Deleting a key that isn't there is allowed in a batch and does not make its end fail.
  s.DeleteKey("old");
  EXPECT_TRUE(s.EndBatch());
  EXPECT_EQ(s.GetInt("coins"), 6) << "reads see held writes";
  EXPECT_EQ(s.commitCount(), before) << "the inner end commits nothing";
  EXPECT_TRUE(s.EndBatch());
  // Two sets and a delete across two nesting levels raise the commit count by exactly one.
  EXPECT_EQ(s.commitCount(), before + 1);
  EXPECT_EQ(s.GetString("token"), "1");
}

TEST(Prefs, AnAbortedBatchUndoesEveryHeldWriteAndDelete) {
  MemoryPrefs s;
  s.SetInt("coins", 5);
  s.SetInt("stars", 2);
  s.BeginBatch();
  s.SetInt("coins", 6);
  s.SetInt("fresh", 1);
  s.DeleteAll();
  s.SetInt("stars", 9);
  s.AbortBatch();
  // The abort brings back the state at BeginBatch: fresh is gone, and both coins and stars have
  // their old values although DeleteAll and a later write touched them.
  EXPECT_EQ(s.values(), (std::map<std::string, PrefValue>{{"coins", 5}, {"stars", 2}}));
  EXPECT_TRUE(s.EndBatch()) << "an end with no batch open does nothing";
}

// A store whose device refuses every commit, as a full disk or a file made read-only under the game would.
class RefusingStore : public MemoryPrefs {
 public:
  bool refuse = false;

 protected:
  // Returning false is what refuses the commit; the reported text is what writeFailure() gives
  // back afterwards.
  bool Persist(const std::vector<Write>&) override {
    if (refuse) ReportWriteFailure("disk full");
    return !refuse;
  }
};

TEST(Prefs, ARefusedCommitLeavesTheValuesAsTheyWereAndIsReported) {
  RefusingStore s;
  s.SetInt("coins", 5);
  EXPECT_EQ(s.writeFailure(), "");
  s.refuse = true;
  s.SetInt("coins", 6);
  EXPECT_EQ(s.GetInt("coins"), 5);
  // The batch is refused as a whole: coins stays 5, and stars, which did not exist before, is not
  // created.
  EXPECT_FALSE(s.SetBatch({{"coins", 7}, {"stars", 1}}));
  EXPECT_EQ(s.GetInt("coins"), 5);
  EXPECT_FALSE(s.HasKey("stars"));
  EXPECT_EQ(s.writeFailure(), "disk full");
}

TEST(Prefs, SqliteBatchLandsWholeAcrossAReopen) {
  auto path = TempDb("batch.db");
  {
    SqlitePrefs s(path);
    s.SetInt("coins", 1);
    s.BeginBatch();
    s.SetInt("coins", 2);
    s.SetString("token", "granted");
    // Operations on one key have to land in the order they were made: coins is set to 2 and then
    // deleted, so after the reopen it must be absent, not 2 or the earlier 1.
    s.DeleteKey("coins");
    s.SetInt("stars", 3);
    EXPECT_TRUE(s.EndBatch());
  }
  SqlitePrefs s(path);
  EXPECT_FALSE(s.HasKey("coins"));
  EXPECT_EQ(s.GetString("token"), "granted");
  EXPECT_EQ(s.GetInt("stars"), 3);
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and the
// calling test runs on.
void MakeDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// What opening `path` in a process of an ordinary user says: the refusal's message, or "" when it
// opened. Root writes to any file, read-only or not; the child drops to nobody, as a player is.
std::string RefusalOf(const std::string& path) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    // The group has to be dropped first: once the user id is no longer root's, the process may not
    // change its group. Exit code 3 marks a child that failed for reasons other than a refusal.
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    std::string message;
    try {
      SqlitePrefs s(path);
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
    if (write(out[1], message.data(), message.size()) < 0) _exit(3);
    _exit(0);
  }
  // While the parent still holds a write end, read() would not report end of file and the loop
  // below would not finish.
  close(out[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  close(out[0]);
  int status = 0;
  // Waits only after the pipe is drained; a child blocked on a full pipe would otherwise never
  // exit.
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? message : "the child failed";
}

// Each is refused at open with a message naming the file, which keeps every byte it had.
TEST(Prefs, SqliteRefusesAFileOfAnotherShapeOrThatCannotBeWritten) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* why;
  };
  const Case cases[] = {
      {"shape.db",
       [](const std::string& p) {
         MakeDatabase(p, "CREATE TABLE prefs (k TEXT, v TEXT); INSERT INTO prefs VALUES ('a', 'b')");
       },
       "another shape"},
      {"text.db",
       [](const std::string& p) { std::ofstream(p) << "not a database, but some notes of the player's"; },
       "cannot be read"},
      {"readonly.db",
       [](const std::string& p) {
         {
           SqlitePrefs s(p);
           s.SetInt("coins", 3);
         }
         std::filesystem::permissions(p, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
       },
       "cannot be written"},
  };
  for (const Case& c : cases) {
    const std::string path = TempDb(c.name);
    // Creates the file empty so that its permissions are set before make fills it. SQLite takes an
    // empty file for a new database.
    std::ofstream(path).close();
    // Writable by the child's user, unless the case takes that away.
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::others_read | std::filesystem::perms::others_write);
    c.make(path);
    // Taken after make, so the comparison covers just the refused open.
    const std::string before = Bytes(path);
    const std::string refusal = RefusalOf(path);
    EXPECT_NE(refusal.find(path), std::string::npos) << c.name << ": " << refusal;
    EXPECT_NE(refusal.find(c.why), std::string::npos) << c.name << ": " << refusal;
    EXPECT_EQ(Bytes(path), before) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << c.name;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
}

}  // namespace
