#include "foundation/player_data/data_management_initializer.h"

#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"

namespace foundation {

void DataManagementInitializer::Awake() {
  auto& data = MainContainer::DataManager();
  if (!data->Initialized()) data->Initialize();
}

}  // namespace foundation
