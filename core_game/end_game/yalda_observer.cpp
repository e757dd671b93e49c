#include "core_game/end_game/yalda_observer.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/clock/time_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "live_ops/events/yalda_leaderboard_config.h"
#include "online/nakama/nakama_manager.h"
#include "online/nakama/nakama_storage_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace core_game {

std::function<engine::Task<int64_t>()>& YaldaObserver::OnlineEpochTime() {
  static std::function<engine::Task<int64_t>()> source = [] {
    return foundation::FoundationServices::TimeManager()->GetOnlineEpochTime();
  };
  return source;
}

std::function<engine::Task<std::optional<int64_t>>()>& YaldaObserver::EndActiveTime() {
  static std::function<engine::Task<std::optional<int64_t>>()> source = &TryToGetEndActiveTime;
  return source;
}

engine::Task<std::optional<int64_t>> YaldaObserver::TryToGetEndActiveTime() {
  auto config = co_await engine::World::Current().assets().LoadAsync<live_ops::YaldaLeaderboardConfig>(
      "YaldaLeaderboardConfig");
  auto gateway = online::OnlineServices::NakamaManager();
  if (!gateway || !gateway->StorageManager) throw std::runtime_error("the game server is not set up");
  auto objects =
      co_await gateway->StorageManager->LoadStorageData(config->collectionName, config->storageKey, "");
  if (objects.empty()) co_return std::nullopt;
  const nlohmann::json j = nlohmann::json::parse(objects.front().value, nullptr, false);
  if (!j.is_object() || !j.contains("EndTime")) co_return std::nullopt;
  const auto record = j.get<live_ops::YaldaRemoteDataModel>();
  co_return static_cast<int64_t>(record.EndTime) * 10'000'000;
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
