#pragma once
// A player's first main menu plays the first room's intro, which takes the menu to the Decoration page
// and holds every popup until it ends. Tests of other features start as a player who has seen it: the
// fresh store they begin with holds that mark and nothing else, so the rest is still a first run.
#include <filesystem>

#include "platform/engine/prefs.h"

namespace story_testing {

inline constexpr const char* kFirstIntroSeenKey = "TaskScenarioIntroScenario-0";

inline void MarkFirstIntroSeen(engine::PrefsStore& prefs) {
  prefs.SetInt(kFirstIntroSeenKey, 1);
}

// Empties the game binary's data folder `dataDir` and leaves in it a store with the mark alone.
inline void FreshDataPastTheIntro(const std::filesystem::path& dataDir) {
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  engine::SqlitePrefs prefs((dataDir / "prefs.db").string());
  MarkFirstIntroSeen(prefs);
}

}  // namespace story_testing
