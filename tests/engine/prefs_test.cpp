#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/engine/prefs.h"

using namespace engine;

namespace {

std::string TempDb(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("kashi_prefs_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / name;
  std::filesystem::remove(path);
  std::filesystem::remove(path.string() + "-wal");
  std::filesystem::remove(path.string() + "-shm");
  return path.string();
}

template <class Store>
void CheckTypedSemantics(Store& s) {
  s.SetInt("n", 7);
  EXPECT_EQ(s.GetInt("n", -1), 7);
  EXPECT_EQ(s.GetString("n", "default"), "default") << "an int read as a string is the default";
  EXPECT_EQ(s.GetFloat("n", 1.5f), 1.5f);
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
    if (write(ready[1], &c, 1) != 1) _exit(3);
    pause();  // killed here, with no chance to close the database
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  kill(child, SIGKILL);
  int status;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  SqlitePrefs s(path);
  EXPECT_EQ(s.GetString("last"), "written");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(s.GetInt("k" + std::to_string(i), -1), i);
}

}  // namespace
