#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "foundation/prefs/pref_manager.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"
#include "tests/online/cloud_fixture.h"

namespace {

using foundation::PrefManager;

constexpr int kKept = 300;  // keys the device has, restored from 1 to 2
constexpr int kAdded = 60;  // keys only the copy has, so the restore also grows the registry

std::string Kept(int i) {
  return "Kept" + std::to_string(i);
}
std::string Added(int i) {
  return "Added" + std::to_string(i);
}

class RestoreKillTest : public cloudtest::CloudTest {
 protected:
  RestoreKillTest() {
    _db = _assets / "prefs.db";
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (int i = 0; i < kKept; ++i) items.push_back({{"Key", Kept(i)}, {"Value", {{"Data", 2}}}});
    for (int i = 0; i < kAdded; ++i) items.push_back({{"Key", Added(i)}, {"Value", {{"Data", "new"}}}});
    _copy = nlohmann::ordered_json{{"items", items}}.dump();
  }

  // The device's state before the restore, in its own database file.
  void SeedDevice() {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(_db.string() + suffix);
    PrefManager::ResetForTests();
    _harness.world().SetPrefs(std::make_unique<engine::SqlitePrefs>(_db.string()));
    std::vector<engine::PrefEntry> kept;
    for (int i = 0; i < kKept; ++i) kept.emplace_back(Kept(i), 1);
    ASSERT_TRUE(PrefManager::SaveBatch(kept));
    _harness.world().SetPrefs(std::make_unique<engine::MemoryPrefs>());  // closes the file
    PrefManager::ResetForTests();
  }

  // In the child: its own server with the copy on it, then the restore. Reports 'R' just before the
  // restore starts and 'D' once it has returned; never returns.
  [[noreturn]] void RunChild(int report) {
    try {
      _harness.world().SetPrefs(std::make_unique<engine::SqlitePrefs>(_db.string()));
      StartServer();
      SeedCopy(_copy);
      char ready = 'R';
      if (write(report, &ready, 1) != 1) _exit(3);
      Await(Backup().RestoreAllLocalData());
      char done = 'D';
      if (write(report, &done, 1) != 1) _exit(3);
      pause();
    } catch (...) {
      char failed = 'E';
      if (write(report, &failed, 1) != 1) _exit(3);
    }
    _exit(2);
  }

  // Reads one report byte within `seconds`; 0 on time-out or end of file.
  static char ReadReport(int fd, int seconds) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, seconds * 1000) != 1) return 0;
    char c = 0;
    return read(fd, &c, 1) == 1 ? c : 0;
  }

  // What the database holds after the child died: "old", "new" or a description of the mix.
  std::string Outcome() {
    engine::SqlitePrefs store(_db.string());
    int oldKept = 0, newKept = 0, added = 0;
    for (int i = 0; i < kKept; ++i) {
      int v = store.GetInt(Kept(i), 0);
      oldKept += v == 1;
      newKept += v == 2;
    }
    for (int i = 0; i < kAdded; ++i) added += store.GetString(Added(i), "") == "new";
    std::string registry = store.GetString(PrefManager::AllPrefKeyTypePairsKey, "");
    bool registryGrown = registry.find("\"" + Added(kAdded - 1) + "\"") != std::string::npos;
    if (oldKept == kKept && added == 0 && !registryGrown) return "old";
    if (newKept == kKept && added == kAdded && registryGrown) return "new";
    return "mixed: " + std::to_string(newKept) + " restored, " + std::to_string(added) + " added, registry " +
           (registryGrown ? "grown" : "not grown");
  }

  // Runs one child, killing it `killAfter` after its report that the restore starts (none: lets it
  // finish); returns how long the restore took when it was let finish.
  std::chrono::microseconds RunOnce(std::optional<std::chrono::microseconds> killAfter) {
    SeedDevice();
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    if (child == 0) {
      close(pipeFds[0]);
      RunChild(pipeFds[1]);
    }
    close(pipeFds[1]);
    std::chrono::microseconds took{0};
    char first = ReadReport(pipeFds[0], 30);
    EXPECT_EQ(first, 'R');
    auto start = std::chrono::steady_clock::now();
    if (first == 'R') {
      if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
      } else {
        EXPECT_EQ(ReadReport(pipeFds[0], 30), 'D');
        took =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
      }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    return took;
  }

  std::filesystem::path _db;
  std::string _copy;
};

TEST_F(RestoreKillTest, AKilledRestoreLeavesTheOldDataOrTheNewNeverAMix) {
  // Once to the end, to learn how long a restore takes here.
  std::chrono::microseconds took = RunOnce(std::nullopt);
  ASSERT_EQ(Outcome(), "new");

  // Then killed at points spread over that time and a little past it.
  constexpr int kKills = 12;
  int sawOld = 0, sawNew = 0;
  for (int i = 0; i < kKills; ++i) {
    auto at = took * i * 3 / (2 * kKills);
    RunOnce(at);
    std::string outcome = Outcome();
    EXPECT_TRUE(outcome == "old" || outcome == "new") << "killed " << at.count() << " us in: " << outcome;
    sawOld += outcome == "old";
    sawNew += outcome == "new";
  }
  RecordProperty("old", sawOld);
  RecordProperty("new", sawNew);
}

}  // namespace
