/*
 * Keeps one GameAnalyticsHandler across scenes and has it start the GameAnalytics SDK. Awake
 * settles which copy stays, then Initialize readies the player data and passes the unique id to
 * InitializeGameAnalytics, which hands the SDK the public id derived from it.
 */
#include "online/analytics/game_analytics_handler.h"

#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/services/foundation_services.h"
#include "platform/services/analytics/game_analytics_sdk.h"

namespace online {

engine::Ref<GameAnalyticsHandler>& GameAnalyticsHandler::Instance() {
  static engine::Ref<GameAnalyticsHandler> instance;
  return instance;
}

void GameAnalyticsHandler::Awake() {
  auto& instance = Instance();
  // A second copy returns before Initialize, so it touches neither the player data nor the SDK.
  if (instance && instance.Get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = engine::Ref<GameAnalyticsHandler>(this);
  engine::DontDestroyOnLoad(&gameObject());
  Initialize();
}

void GameAnalyticsHandler::Initialize() {
  auto& dataManager = *foundation::FoundationServices::DataManager();
  dataManager.Initialize();
  InitializeGameAnalytics(dataManager.PlayerUniqueId());
}

void GameAnalyticsHandler::InitializeGameAnalytics(const std::string& uniqueId) {
  auto& gameAnalytics = platform::GameAnalyticsSdk::Shared();
  // If another part started the SDK first, this call leaves its custom id as it is.
  if (gameAnalytics.IsInitialized()) return;
  gameAnalytics.Initialize();
  gameAnalytics.SetCustomId(foundation::PublicId::Of(uniqueId));
}

}  // namespace online
