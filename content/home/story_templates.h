#pragma once

namespace engine {
class Assets;
}

namespace content {

// The story's templates: the dialogue popup "GameScenarioPlayer", the decoration item "TaskItem" and
// the task button "TaskScenarioButton".
void RegisterStoryTemplates(engine::Assets& assets);

}  // namespace content
