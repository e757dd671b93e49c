#include "core_game/end_game/yalda_observer.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/prefs/pref_manager.h"
#include "platform/engine/log.h"

namespace core_game {

std::function<engine::Task<int64_t>()>& YaldaObserver::OnlineEpochTime() {
  static std::function<engine::Task<int64_t>()> source = []() -> engine::Task<int64_t> {
    throw std::runtime_error("the server clock is not known");
    co_return 0;
  };
  return source;
}

std::function<engine::Task<std::optional<int64_t>>()>& YaldaObserver::EndActiveTime() {
  static std::function<engine::Task<std::optional<int64_t>>()> source =
      []() -> engine::Task<std::optional<int64_t>> { co_return std::nullopt; };
  return source;
}

int32_t YaldaObserver::SubScore(int64_t now, std::optional<int64_t> end) {
  if (!end) return 0;
  return static_cast<int32_t>((*end - now) / kTicksPerSubScoreUnit);
}

void YaldaObserver::OnVictoryReceived() {
  engine::Spawn(HandleVictory());
}

engine::Task<> YaldaObserver::HandleVictory() {
  // Copied: the registry may be dropped (a new run) before the server answers.
  auto onWin = _onWinStreak;
  std::string error;
  try {
    co_await SaveSubScore();
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!error.empty()) {
    foundation::PrefManager::SaveInt(LastTimeOfBestScoreKey, 0);
    engine::Debug::LogError("Yalda sub-score: " + error);
  }
  if (onWin) onWin();
}

engine::Task<> YaldaObserver::SaveSubScore() {
  const int64_t now = co_await OnlineEpochTime()();
  const std::optional<int64_t> end = co_await EndActiveTime()();
  foundation::PrefManager::SaveInt(LastTimeOfBestScoreKey, SubScore(now, end));
}

}  // namespace core_game
