/*
 * Runs a single level of the main list outside any competition. StartLevelDirectly installs the
 * generator as the current one; its Initialize then loads the list, prepares the level and sets
 * the flow state to Playing. The end of the level goes through WinLevel or LoseLevel, which set
 * the state, play the sound and show the popup in that order.
 */
#include "content/core_game/direct_level_generator.h"

#include "core_game/level_flow/level_manager.h"
#include "core_game/level_loading/level_initializer.h"
#include "core_game/level_modes/level_mode_steps.h"
#include "core_game/model/game_config.h"
#include "core_game/popups/win_popup.h"
#include "app/composition/core_game_container.h"
#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace content {

// An empty number is kept as it is and resolved only when GetLevelNumber is asked.
DirectLevelGenerator::DirectLevelGenerator(std::optional<int> levelNumber) : _levelNumber(levelNumber) {}

// Tests whether a number was given, not its value, so a given 0 plays the first level. Otherwise
// the data manager is initialized before the score is read, and the score is read anew on each
// call.
int DirectLevelGenerator::GetLevelNumber() const {
  if (_levelNumber) return *_levelNumber;
  auto dataManager = foundation::MainContainer::DataManager();
  dataManager->Initialize();
  return dataManager->PlayerScore();
}

void DirectLevelGenerator::Initialize() {
  // Loaded once per generator; a second Initialize reuses the list.
  if (!_levelRepo) _levelRepo = engine::World::Current().assets().Load<core_game::LevelRepo>("LevelRepo");
  foundation::CoreGameContainer::LevelInitializer()->InitializeLevel(_levelRepo, GetLevelNumber());
  // Set only after InitializeLevel has returned, so the level is not marked Playing before that
  // call is done.
  core_game::level_mode_steps::SetGameState(core_game::LevelManager::GameFlowState::Playing);
}

// Level numbers are 0-based, so a list of 40 levels accepts 0 to 39. The "LevelRepo" asset must be
// present.
int MainLevelCount(engine::World& world) {
  return static_cast<int>(world.assets().Load<core_game::LevelRepo>("LevelRepo")->levels.size());
}

// Only swaps the generator; no level data is loaded here.
void StartLevelDirectly(std::optional<int> levelNumber) {
  foundation::MainContainer::CurrentLevelGenerator() = std::make_shared<DirectLevelGenerator>(levelNumber);
}

// The state and the sound do not depend on the popup: if ShowPopup yields none, only its Setup is
// skipped.
void DirectLevelGenerator::WinLevel() {
  using namespace core_game::level_mode_steps;
  engine::Debug::Log("Win Level");
  SetGameState(core_game::LevelManager::GameFlowState::Won);
  PlaySound(foundation::SoundType::LevelWin);
  // Nobody is told of the win: the level counts for no competition.
  if (auto* popup = foundation::MainContainer::PopupManager()->ShowPopup<core_game::WinPopup>("WinPopup"))
    popup->Setup(nullptr, nullptr, nullptr);
}

// Unlike the win popup, this one is shown by key alone and gets no Setup call.
void DirectLevelGenerator::LoseLevel() {
  using namespace core_game::level_mode_steps;
  engine::Debug::Log("Lose Level");
  SetGameState(core_game::LevelManager::GameFlowState::Lost);
  PlaySound(foundation::SoundType::LevelLose);
  foundation::MainContainer::PopupManager()->ShowPopup("LosePopup");
}

}  // namespace content
