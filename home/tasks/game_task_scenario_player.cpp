#include "home/tasks/game_task_scenario_player.h"

#include "home/tasks/game_task_scenario_manager.h"
#include "home/tasks/story_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/world.h"

namespace home {

void GameTaskScenarioPlayer::ChangeBackground(std::shared_ptr<engine::Texture> picture) {
  auto& assets = engine::World::Current().assets();
  if (_cachedBackground) assets.Release(_cachedBackground);
  _cachedBackground = picture;
  if (engine::RawImage* image = roomBackground.Get()) {
    image->texture = std::move(picture);
    image->color = engine::Color::White();
  }
}

void GameTaskScenarioPlayer::AddBaseTaskScenarioButton() {
  engine::RectTransform* parent = taskScenarioButtons.Get();
  engine::Instantiate(ButtonTemplateKey, parent ? &parent->gameObject() : nullptr);
}

void GameTaskScenarioPlayer::Awake() {
  StoryServices::Storage().gameTaskScenarioPlayer = this;
}

void GameTaskScenarioPlayer::OnDestroy() {
  if (_cachedBackground) engine::World::Current().assets().Release(_cachedBackground);
  _cachedBackground.reset();
}

void GameTaskScenarioController::Start() {
  // A restart replaces the manager while its check may still wait on a scenario; the check holds it,
  // and stops once it is no longer the current one.
  if (auto manager = StoryServices::Storage().gameTaskScenarioManager)
    engine::Spawn(this, [](std::shared_ptr<GameTaskScenarioManager> held) -> engine::Task<> {
      co_await held->StartTaskScenario();
    }(manager));
}

}  // namespace home
