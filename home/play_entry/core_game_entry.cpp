/*
 * Gathers the steps between a press on play and the running level. A caller first selects the
 * level mode, then asks whether a level is left and whether hearts allow it, and last awaits the
 * load, which may give way to a recovery of the player's data. The mode lives in the shared
 * generator table, so repeated calls reuse one object.
 */
#include "home/play_entry/core_game_entry.h"

#include <exception>
#include <memory>
#include <typeindex>

#include "core_game/level_modes/score_base_level_generator.h"
#include "core_game/model/level_repo.h"
#include "core_game/services/core_game_services.h"
#include "foundation/hearts/heart_manager.h"
#include "foundation/loading/loading_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "home/services/home_services.h"
#include "online/kpi/data_send_system_manager.h"
#include "online/kpi/event_data_type.h"
#include "online/recovery/game_recovery_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace home {

using foundation::FoundationServices;

void CoreGameEntry::InitializeMainLevelGenerator() {
  auto& mode = HomeServices::LevelGenerators()[typeid(core_game::ScoreBaseLevelGenerator)];
  // Only an empty slot is filled, so a generator registered earlier stays in use.
  if (!mode) mode = std::make_shared<core_game::ScoreBaseLevelGenerator>();
}

void CoreGameEntry::UseMainLevelGenerator() {
  InitializeMainLevelGenerator();
  core_game::CoreGameServices::CurrentLevelGenerator() =
      HomeServices::LevelGenerators()[typeid(core_game::ScoreBaseLevelGenerator)];
}

bool CoreGameEntry::HasLevelLeft() {
  auto repo = engine::World::Current().assets().Load<core_game::LevelRepo>("LevelRepo");
  // The score is the zero-based index of the next level: with 10 levels, 9 passes as 9 >= 9 and 10
  // does not. The cast comes before the subtraction so that an empty list gives -1 and not a huge
  // unsigned number.
  return static_cast<int>(repo->levels.size()) - 1 >= FoundationServices::DataManager()->PlayerScore();
}

bool CoreGameEntry::CanPlay() {
  auto hearts = FoundationServices::HeartManager();
  return FoundationServices::DataManager()->PlayerHeart() > 0 || (hearts && hearts->HasUnlimitedHearts());
}

engine::Task<bool> CoreGameEntry::TryToLoadCoreGame() {
  try {
    std::shared_ptr<online::GameRecoveryManager> recovery = online::OnlineServices::GameRecoveryManager();
    if (recovery && co_await recovery->ShouldRecoverData()) {
      engine::Spawn(recovery->CheckForForceGameRecovery());
      // False tells the caller that no scene switch began, though the recovery keeps running on
      // its own.
      co_return false;
    }
  } catch (const std::exception& e) {
    engine::Debug::Log(e.what());
  }
  try {
    co_await FoundationServices::LoadingManager()->LoadSceneAsync(foundation::SceneType::CoreGame, false,
                                                                  0.5f, 0.5f);
    co_return true;
  } catch (const std::exception& e) {
    engine::Debug::Log(e.what());
  }
  co_return false;
}

void CoreGameEntry::SendFirebaseEvent(const std::string& name,
                                      const std::vector<online::PlayerKpiType>& groups) {
  std::shared_ptr<online::DataSendSystemManager> sender = HomeServices::DataSendSystemManager();
  if (!sender) return;
  engine::Spawn(sender->SendEvent(online::EventDataType::FireBase, name, sender->GetParameters(groups)));
}

}  // namespace home
