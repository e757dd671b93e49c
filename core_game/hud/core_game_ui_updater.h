#pragma once
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class RawImage;
class Text;
struct Texture;
}  // namespace engine

namespace core_game {

struct LevelTextureKeys {
  const char* settingButton;
  const char* tileBar;
  const char* powerupButton;
};

// The level screen's face for the level being played: its number, the colours of its difficulty, and
// the bonus counters, hidden on levels that cannot earn them.
class CoreGameUiUpdater : public engine::Component {
 public:
  engine::Ref<engine::RawImage> settingButtonImage;
  engine::Ref<engine::RawImage> firstPowerupButtonImage;
  engine::Ref<engine::RawImage> secondPowerupButtonImage;
  engine::Ref<engine::RawImage> thirdPowerupButtonImage;
  engine::Ref<engine::RawImage> tileBarImage;
  engine::Ref<engine::Text> levelNumber;
  engine::Ref<engine::GameObject> luckyPlantObject;
  engine::Ref<engine::GameObject> coinObject;

  // How far a harder level's tile bar sits below a normal one's, and its height there.
  static constexpr float kHardTileBarDrop = 10;
  static constexpr float kHardTileBarHeight = 180;

  // The skin of a level tag (0 normal .. 3 extremeHard); null for a tag outside them.
  static const LevelTextureKeys* TextureKeysFor(int levelTag);

  void ChangeLevelDataInCoreGame();
  engine::Task<> ChangeUiByGameDifficulty();
  engine::Task<> CheckLuckyPlantUi();
  engine::Task<> CheckCoinUi();
  void DoSpecificUiChanges();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Task<> WaitForLevel();
  void ReleaseTextures();

  std::shared_ptr<engine::Texture> _tempSettingButtonImage;
  std::shared_ptr<engine::Texture> _tempFirstPowerupButtonImage;
  std::shared_ptr<engine::Texture> _tempSecondPowerupButtonImage;
  std::shared_ptr<engine::Texture> _tempThirdPowerupButtonImage;
  std::shared_ptr<engine::Texture> _tempTileBarImage;
};

}  // namespace core_game
