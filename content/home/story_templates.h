#pragma once

namespace engine {
class Assets;
class GameObject;
}  // namespace engine

namespace content {

// The story's templates: the dialogue popup "GameScenarioPlayer", the decoration item "TaskItem" and
// the task button "TaskScenarioButton".
void RegisterStoryTemplates(engine::Assets& assets);
// The main menu's Decoration page: the active room, its items and its task buttons.
void BuildDecorationPage(engine::GameObject& root);

}  // namespace content
