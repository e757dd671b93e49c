#include "foundation/loading/loading_initializer.h"

#include "foundation/services/foundation_services.h"
#include "foundation/loading/loading_manager.h"

namespace foundation {

void LoadingInitializer::Awake() {
  FoundationServices::LoadingManager()->Init();
}

}  // namespace foundation
