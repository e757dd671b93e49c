/*
 * Starts the level in Awake, turns an exception from that start into a message and a return to the
 * main menu, and takes a heart on pause and gives it back on resume.
 */
#include "core_game/level_flow/level_controller.h"

#include "core_game/level_flow/level_manager.h"
#include "core_game/services/core_game_services.h"
#include "foundation/hearts/heart_manager.h"
#include "foundation/loading/loading_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/text_popup.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/log.h"

namespace core_game {

using foundation::FoundationServices;

void LevelController::Awake() {
  try {
    CoreGameServices::LevelManager()->StartLevel();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("The level cannot be played: ") + e.what());
    RefuseLevel();
  }
}

void LevelController::RefuseLevel() {
  // GameState is Playing by default and may still be so after a failed start, so this flag is what
  // keeps a pause from charging.
  _levelRefused = true;
  auto loadMainMenu = [] {
    engine::Spawn(FoundationServices::LoadingManager()->LoadSceneAsync(foundation::SceneType::MainMenu, false,
                                                                       0.5f, 0.5f));
  };
  auto* message = FoundationServices::PopupManager()->ShowPopup<foundation::TextPopup>("TextPopup");
  if (!message) {
    // With no popup there is no OnClose to lead out, so the scene change starts at once.
    loadMainMenu();
    return;
  }
  message->ChangeTitle(kRefusedTitle);
  message->ChangeText(kRefusedText);
  message->OnClose = loadMainMenu;
}

void LevelController::OnApplicationPause(bool paused) {
  auto& hearts = *FoundationServices::HeartManager();
  auto& data = *FoundationServices::DataManager();
  if (!paused) {
    if (_heartTakenByPause) hearts.IncreaseHeart(1);
    _heartTakenByPause = false;
    return;
  }
  auto levelManager = CoreGameServices::LevelManager();
  if (_levelRefused || _heartTakenByPause || !levelManager ||
      levelManager->GameState != LevelManager::GameFlowState::Playing)
    return;
  data.Initialize();
  // Comparing the count tells whether a heart was really taken: 3 to 2 sets the flag, while 0
  // staying 0 leaves it false and the resume gives nothing back.
  const int before = data.PlayerHeart();
  hearts.DecreaseHeart(1);
  _heartTakenByPause = data.PlayerHeart() < before;
}

}  // namespace core_game
