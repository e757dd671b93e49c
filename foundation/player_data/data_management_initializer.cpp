/*
 * Initializes the shared player data when the component awakes, unless an earlier caller has
 * already done so.
 */
#include "foundation/player_data/data_management_initializer.h"

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"

namespace foundation {

void DataManagementInitializer::Awake() {
  auto& data = FoundationServices::DataManager();
  if (!data->Initialized()) data->Initialize();
}

}  // namespace foundation
