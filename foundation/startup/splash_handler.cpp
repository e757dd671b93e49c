#include "foundation/startup/splash_handler.h"

#include "foundation/containers/main_container.h"
#include "foundation/loading/loading_manager.h"

namespace foundation {

void SplashHandler::Start() {
  // Not waited for; the switch runs on its own (it unloads this scene on the way).
  engine::Spawn(this, MainContainer::LoadingManager()->LoadSceneAsync(SceneType::MainMenu, true, 0, 0.5f));
}

}  // namespace foundation
