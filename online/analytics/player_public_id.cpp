/*
 * Derives the current player's public id from the unique id in the player data.
 */
#include "online/analytics/player_public_id.h"

#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/services/foundation_services.h"

namespace online {

std::string PlayerPublicId() {
  auto& dataManager = *foundation::FoundationServices::DataManager();
  // The unique id is read only once the data manager is initialized.
  if (!dataManager.Initialized()) dataManager.Initialize();
  return foundation::PublicId::Of(dataManager.PlayerUniqueId());
}

}  // namespace online
