#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace content {

// What the main menu shows until the home screen exists: the player's level, stars and coins, and a
// play button into the main progression. Like the home counters, it credits the level gains waiting
// from the last level when it is created.
class MainMenuPlayPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> starText;
  engine::Ref<engine::Text> coinText;

  // The main mode becomes the current level mode (made once for the run) and the core game loads,
  // while the main list still has the player's level and the player has a heart (or unlimited ones).
  engine::Task<> TryToLoadCoreGame();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowPlayerData();
  bool _loading = false;
};

}  // namespace content
