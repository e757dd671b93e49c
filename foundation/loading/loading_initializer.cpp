#include "foundation/loading/loading_initializer.h"

#include "app/composition/main_container.h"
#include "foundation/loading/loading_manager.h"

namespace foundation {

void LoadingInitializer::Awake() {
  MainContainer::LoadingManager()->Init();
}

}  // namespace foundation
