/*
 * Passes taps in the dialogue popup to the shared scenario manager, which is looked up anew each
 * time and may be null. A skip is spawned as a task because a click listener cannot wait for the
 * step; the finish call returns at once.
 */
#include "home/scenario/game_scenario_controller.h"

#include "home/scenario/game_scenario_manager.h"
#include "home/tasks/story_services.h"
#include "platform/engine/ui/button.h"

namespace home {

void GameScenarioController::Awake() {
  for (auto& skip : skipButtons)
    if (engine::Button* b = skip.Get()) b->onClick.AddListener([this] { SkipDialogue(); });
  if (engine::Button* b = finishButton.Get()) b->onClick.AddListener([this] { FinishScenario(); });
  if (auto manager = StoryServices::GameScenarioManager()) manager->Init();
}

void GameScenarioController::SkipDialogue() {
  if (auto manager = StoryServices::GameScenarioManager()) engine::Spawn(manager->GoNextScenarioStep());
}

void GameScenarioController::FinishScenario() {
  if (auto manager = StoryServices::GameScenarioManager()) manager->FinishScenarioByButton();
}

}  // namespace home
