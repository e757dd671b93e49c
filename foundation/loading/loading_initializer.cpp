/*
 * Passes the component's Awake on to the shared loading manager's Init, which does its work only
 * once.
 */
#include "foundation/loading/loading_initializer.h"

#include "foundation/loading/loading_manager.h"
#include "foundation/services/foundation_services.h"

namespace foundation {

void LoadingInitializer::Awake() {
  FoundationServices::LoadingManager()->Init();
}

}  // namespace foundation
