/*
 * Shows the player's progress and starts the next level. Awake credits the waiting gains, Start
 * then fills the labels and hooks the button, and each tap spawns TryToLoadCoreGame as a task. The
 * managers come from the static MainContainer, and the player data is initialised before each
 * read.
 */
#include "content/scenes/main_menu_play_panel.h"

#include <memory>
#include <string>
#include <typeindex>

#include "core_game/level_modes/score_base_level_generator.h"
#include "core_game/model/level_repo.h"
#include "app/composition/main_container.h"
#include "foundation/hearts/heart_manager.h"
#include "foundation/loading/loading_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/utils/localization_utils.h"
#include "home/core_changes/player_recent_core_changed_data.h"
#include "home/core_changes/player_recent_core_changed_data_store.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace content {

using foundation::MainContainer;

// Done in Awake rather than Start, so the gains are counted before ShowPlayerData reads the
// totals.
void MainMenuPlayPanel::Awake() {
  home::PlayerRecentCoreChangedDataStore::Credit(*MainContainer::PlayerRecentCoreChangedData());
}

void MainMenuPlayPanel::Start() {
  ShowPlayerData();
  if (auto* b = playButton.Get())
    b->onClick.AddListener([this] { engine::Spawn(this, TryToLoadCoreGame()); });
}

// Labels that are not wired are skipped.
void MainMenuPlayPanel::ShowPlayerData() {
  foundation::DataManager& data = *MainContainer::DataManager();
  data.Initialize();
  auto persian = [](int value) {
    return foundation::LocalizationUtils::ToPersianNumbers(std::to_string(value));
  };
  // The score counts from 0 and the label from 1: a score of 4 shows level 5.
  if (auto* t = levelText.Get()) t->text = "مرحله " + persian(data.PlayerScore() + 1);
  if (auto* t = starText.Get()) t->text = "ستاره: " + persian(data.PlayerStar());
  if (auto* t = coinText.Get()) t->text = "سکه: " + persian(data.PlayerCoin());
}

engine::Task<> MainMenuPlayPanel::TryToLoadCoreGame() {
  // Drops further taps once a load has begun.
  if (_loading) co_return;
  foundation::DataManager& data = *MainContainer::DataManager();
  data.Initialize();
  auto repo = engine::World::Current().assets().Load<core_game::LevelRepo>("LevelRepo");
  // The score is the index of the next level. With 10 levels, scores 0 to 9 can play and 10 stops
  // here; an empty list gives -1 and stops even a score of 0. The cast comes before the
  // subtraction to keep it signed.
  if (static_cast<int>(repo->levels.size()) - 1 < data.PlayerScore()) {
    engine::Debug::Log("No level is left to play");
    co_return;
  }
  auto& hearts = *MainContainer::HeartManager();
  // With no hearts left, the tap turns into a request to buy some, unless hearts are unlimited.
  if (data.PlayerHeart() <= 0 && !hearts.HasUnlimitedHearts()) {
    hearts.HandleBuyHeartRequest();
    co_return;
  }
  // Set only after the checks, so a refused tap can be tried again.
  _loading = true;
  auto& modes = MainContainer::LevelGenerators();
  // A reference to the map's slot, which is empty on first use; filling it keeps the generator for
  // later levels.
  auto& mode = modes[typeid(core_game::ScoreBaseLevelGenerator)];
  if (!mode) mode = std::make_shared<core_game::ScoreBaseLevelGenerator>();
  MainContainer::CurrentLevelGenerator() = mode;
  co_await MainContainer::LoadingManager()->LoadSceneAsync(foundation::SceneType::CoreGame, false, 0.5f,
                                                           0.5f);
}

}  // namespace content
