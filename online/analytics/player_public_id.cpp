#include "online/analytics/player_public_id.h"

#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/public_id.h"

namespace online {

std::string PlayerPublicId() {
  auto& dataManager = *foundation::MainContainer::DataManager();
  if (!dataManager.Initialized()) dataManager.Initialize();
  return foundation::PublicId::Of(dataManager.PlayerUniqueId());
}

}  // namespace online
