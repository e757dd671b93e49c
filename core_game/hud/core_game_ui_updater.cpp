/*
 * Dresses the level screen for the current level. Waking writes the level number at once from the
 * level generator, then spawns three tasks that each wait for the active level configuration: one
 * loads and shows the difficulty's textures, the other two hide bonus counters the level cannot
 * earn. The loaded textures stay in the _temp members until destruction releases them.
 */
#include "core_game/hud/core_game_ui_updater.h"

#include <string>

#include "core_game/level_modes/i_level_generator.h"
#include "core_game/model/game_config.h"
#include "core_game/model/level_config.h"
#include "core_game/services/core_game_services.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/async_utils.h"
#include "foundation/utils/localization_utils.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace core_game {

using foundation::FoundationServices;

namespace {

// The order follows LevelTextureKeys: setting button, tile bar, then the one frame shared by all
// three power-up buttons.
constexpr LevelTextureKeys kNormal{"Setting-Normal", "Tile-Bar-Normal", "BlueFrame"};
constexpr LevelTextureKeys kHard{"Setting-Hard", "Tile-Bar-Hard", "RedFrame"};
constexpr LevelTextureKeys kVeryHard{"Setting-VeryHard", "Tile-Bar-VeryHard", "PurpleFrame"};

void Show(const engine::Ref<engine::RawImage>& image, const std::shared_ptr<engine::Texture>& texture) {
  engine::RawImage* raw = image.Get();
  if (!raw) return;
  raw->texture = texture;
  // Each skin's texture may differ in size, so the image takes the size of the new one.
  raw->SetNativeSize();
}

}  // namespace

const LevelTextureKeys* CoreGameUiUpdater::TextureKeysFor(int levelTag) {
  switch (levelTag) {
    case 0:
      return &kNormal;
    case 1:
      return &kHard;
    // Tags 2 and 3 share one skin.
    case 2:
    case 3:
      return &kVeryHard;
    default:
      return nullptr;
  }
}

void CoreGameUiUpdater::Awake() {
  // Comes first because the counter checks below read the player's score from this manager.
  FoundationServices::DataManager()->Initialize();
  ChangeLevelDataInCoreGame();
  engine::Spawn(this, ChangeUiByGameDifficulty());
  engine::Spawn(this, CheckLuckyPlantUi());
  engine::Spawn(this, CheckCoinUi());
  DoSpecificUiChanges();
}

void CoreGameUiUpdater::OnDestroy() {
  ReleaseTextures();
}

engine::Task<> CoreGameUiUpdater::WaitForLevel() {
  // The tasks spawned in Awake may start before the level is set up, and they dereference this
  // configuration right after the wait.
  co_await foundation::AsyncUtils::WaitUntil([] { return CoreGameServices::ActiveLevelConfig() != nullptr; });
}

void CoreGameUiUpdater::ChangeLevelDataInCoreGame() {
  const auto& mode = CoreGameServices::CurrentLevelGenerator();
  engine::Text* text = levelNumber.Get();
  if (!mode || !text) return;
  // The generator counts from zero: level number 4 is shown as 5, in Persian digits.
  text->text = foundation::LocalizationUtils::ToPersianNumbers(std::to_string(mode->GetLevelNumber() + 1));
}

engine::Task<> CoreGameUiUpdater::ChangeUiByGameDifficulty() {
  co_await WaitForLevel();
  const int tag = static_cast<int>(CoreGameServices::ActiveLevelConfig()->levelTag);
  const LevelTextureKeys* keys = TextureKeysFor(tag);
  // With an unknown tag the images keep what the scene gave them.
  if (!keys) {
    engine::Debug::LogError("CoreGameUiUpdater: no skin for level tag " + std::to_string(tag));
    co_return;
  }
  engine::Assets& assets = engine::World::Current().assets();
  _tempSettingButtonImage = co_await assets.LoadAsync<engine::Texture>(keys->settingButton);
  _tempTileBarImage = co_await assets.LoadAsync<engine::Texture>(keys->tileBar);
  // The same key is loaded once per button, so each member has a load of its own to match its
  // release in ReleaseTextures.
  _tempFirstPowerupButtonImage = co_await assets.LoadAsync<engine::Texture>(keys->powerupButton);
  _tempSecondPowerupButtonImage = co_await assets.LoadAsync<engine::Texture>(keys->powerupButton);
  _tempThirdPowerupButtonImage = co_await assets.LoadAsync<engine::Texture>(keys->powerupButton);
  // Shown only after all five loads, so the screen never mixes two skins while waiting.
  Show(settingButtonImage, _tempSettingButtonImage);
  Show(tileBarImage, _tempTileBarImage);
  Show(firstPowerupButtonImage, _tempFirstPowerupButtonImage);
  Show(secondPowerupButtonImage, _tempSecondPowerupButtonImage);
  Show(thirdPowerupButtonImage, _tempThirdPowerupButtonImage);
  if (tag == 0) co_return;
  if (engine::RawImage* bar = tileBarImage.Get()) {
    engine::RectTransform& rect = bar->transform();
    // The drop is relative while the height is absolute: a y of -30 becomes -40, and running this
    // again on the same bar would lower it to -50.
    rect.anchoredPosition.y -= kHardTileBarDrop;
    rect.SetSize({rect.size().x, kHardTileBarHeight});
  }
}

engine::Task<> CoreGameUiUpdater::CheckLuckyPlantUi() {
  co_await WaitForLevel();
  const int start = CoreGameServices::GameConfig()->luckyPlantStartLevel;
  const bool earns = CoreGameServices::ActiveLevelConfig()->HasLuckyPlant;
  // The score plus one is compared with the start level: for a start of 20, a score of 18 hides
  // the counter and 19 keeps it, provided the level has the plant. The object is only ever hidden
  // here, so it must start active.
  if (FoundationServices::DataManager()->PlayerScore() + 1 < start || !earns)
    if (auto* go = luckyPlantObject.Get()) go->SetActive(false);
}

engine::Task<> CoreGameUiUpdater::CheckCoinUi() {
  co_await WaitForLevel();
  const int start = CoreGameServices::GameConfig()->coinStartLevel;
  const bool earns = CoreGameServices::ActiveLevelConfig()->HasCoin;
  // Either condition alone hides the counter: too low a score, or a level without coins.
  if (FoundationServices::DataManager()->PlayerScore() + 1 < start || !earns)
    if (auto* go = coinObject.Get()) go->SetActive(false);
}

// Room for a level mode's own touches; the shipped modes need none.
void CoreGameUiUpdater::DoSpecificUiChanges() {}

void CoreGameUiUpdater::ReleaseTextures() {
  engine::Assets& assets = engine::World::Current().assets();
  for (auto* texture : {&_tempSettingButtonImage, &_tempFirstPowerupButtonImage,
                        &_tempSecondPowerupButtonImage, &_tempThirdPowerupButtonImage, &_tempTileBarImage}) {
    // Members are still null when destruction comes before their load finished or when the tag had
    // no skin. The reset also makes a repeated call release nothing twice.
    if (*texture) assets.Release(*texture);
    texture->reset();
  }
}

}  // namespace core_game
