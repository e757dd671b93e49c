// The binary refusing to start on what it cannot run with: a missing or incomplete assets folder, a
// store of another shape, a store it cannot write. Each says why, exits with 1 and leaves the player's
// store byte for byte as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "kashi_build_paths.h"
#include "platform/engine/prefs.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RefusalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kashi_refusals_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // Open to the unprivileged user the read-only case runs as.
    fs::permissions(dir, fs::perms::all);
    fs::permissions(dir / "data", fs::perms::all);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Store() const { return dir / "data/prefs.db"; }
  // A player's store with some progress in it.
  void MakeStore() {
    engine::SqlitePrefs prefs(Store().string());
    prefs.SetInt("PlayerScore", 12);
    prefs.SetInt("PlayerCoin", 340);
  }
  // The exit code and what the binary wrote to stderr; `prefix` runs it (as another user, say).
  int Run(const std::string& args, std::string& err, const std::string& prefix = "") {
    const fs::path errFile = dir / "stderr.txt";
    const std::string cmd = prefix + " '" KASHI_BINARY "' --headless --frames 30 --data-dir '" +
                            (dir / "data").string() + "' " + args + " 2>'" + errFile.string() +
                            "' >/dev/null";
    const int status = std::system(cmd.c_str());
    err = Bytes(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir;
};

TEST_F(RefusalsTest, AMissingOrIncompleteAssetsFolderIsNamedWithItsFirstMissingAsset) {
  const fs::path partial = dir / "partial";
  fs::copy(KASHI_ASSET_DIR, partial, fs::copy_options::recursive);
  fs::remove(partial / "config/GameConfig.json");
  fs::create_directories(dir / "empty");
  struct Case {
    fs::path assets;
    std::string message;
  } cases[] = {
      {dir / "nowhere", "the assets folder " + (dir / "nowhere").string() + " does not exist"},
      {dir / "empty", "the assets folder " + (dir / "empty").string() + " lacks config/AbTestConfig.json"},
      {partial, "the assets folder " + partial.string() + " lacks config/GameConfig.json"},
  };
  MakeStore();
  const std::string before = Bytes(Store());
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(Run("--assets '" + c.assets.string() + "'", err), 1) << c.assets;
    EXPECT_EQ(err, "kashi: " + c.message + "\n") << "one error, and no other";
    EXPECT_EQ(Bytes(Store()), before) << c.assets;
  }
}

TEST_F(RefusalsTest, AStoreOfAnotherShapeIsRefusedAndLeftAsItWas) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Store().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('x', 'y')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const std::string before = Bytes(Store());
  std::string err;
  EXPECT_EQ(Run("", err), 1);
  EXPECT_NE(err.find(Store().string() + " holds a prefs table of another shape; it is left as it was"),
            std::string::npos)
      << err;
  EXPECT_EQ(Bytes(Store()), before);
  EXPECT_FALSE(fs::exists(Store().string() + "-wal"));
}

TEST_F(RefusalsTest, AStoreThatCannotBeWrittenStopsTheStart) {
  MakeStore();
  fs::permissions(Store(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = Bytes(Store());
  // Root writes to any file; a player does not.
  const std::string asPlayer = ::getuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
  std::string err;
  EXPECT_EQ(Run("", err, asPlayer), 1);
  EXPECT_NE(err.find(Store().string() + " cannot be written; it is left as it was"), std::string::npos)
      << err;
  EXPECT_EQ(Bytes(Store()), before);
}

}  // namespace
