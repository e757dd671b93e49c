#pragma once
#include <functional>
#include <memory>

#include "platform/engine/object.h"

namespace home {
class GameScenarioManager;
class GameTaskManager;
class GameTaskScenarioManager;
class GameTaskScenarioPlayer;
class TaskPlayer;

// The story's services as the home screen reads them: the main-menu container's story fields (kept
// here, so that this layer needs nothing above it) and a link to the app-wide scenario manager, which
// the composition root fills.
class StoryServices {
 public:
  struct Fields {
    engine::Ref<home::TaskPlayer> taskPlayer;
    engine::Ref<home::GameTaskScenarioPlayer> gameTaskScenarioPlayer;
    std::shared_ptr<home::GameTaskManager> gameTaskManager;
    std::shared_ptr<home::GameTaskScenarioManager> gameTaskScenarioManager;
  };
  static Fields& Storage();
  // Null until linked, or when the app-wide container has none.
  static std::shared_ptr<home::GameScenarioManager> GameScenarioManager();
  static void LinkGameScenarioManager(std::function<std::shared_ptr<home::GameScenarioManager>()> link);
};

}  // namespace home
