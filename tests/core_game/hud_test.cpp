/*
 * Plays small fixture levels in the core-game scene and checks what the HUD objects under
 * CoreGameCanvas show: textures, sizes, positions, text and visibility. A test builds a level,
 * usually with Tagged, starts the scene with Play or PlayThemed, in most cases steps a frame so
 * that the updaters run, and then reads the objects by path through Find, Raw and Key. The player
 * score and the sound settings come from the shared DataManager, so tests that depend on them
 * initialize it and write their values before the scene starts. Several tests start the scene more
 * than once, and look the objects up again after each start.
 */
#include <gtest/gtest.h>

#include <string>

#include "core_game/hud/core_game_setting_button_handler_base.h"
#include "core_game/hud/core_game_ui_updater.h"
#include "foundation/player_data/data_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "tests/core_game/core_game_scene_fixture.h"

namespace core_game::testing_support {
namespace {

using foundation::CoreGameContainer;
using foundation::MainContainer;

constexpr TileType A = TileType::Cup;

// A fixture level mode of its own theme and level number.
class ThemedLevelGenerator : public FixtureLevelGenerator {
 public:
  ThemedLevelGenerator(std::shared_ptr<LevelRepo> repo, std::string theme, int levelNumber = 0)
      : FixtureLevelGenerator(std::move(repo), levelNumber), _theme(std::move(theme)) {}
  std::string LevelThemeKey() const override { return _theme; }

 private:
  std::string _theme;
};

class HudTest : public CoreGameSceneTest {
 protected:
  // Works like Play but with a ThemedLevelGenerator, for tests that need a certain theme or level
  // number. The repo is filled before Start because the generator is built on that same repo.
  void PlayThemed(const LevelConfig& level, std::string theme, int levelNumber = 0) {
    levelRepo->levels = {level};
    Start(std::make_shared<ThemedLevelGenerator>(levelRepo, std::move(theme), levelNumber));
  }
  // Three tiles of one type make the smallest level with a complete set; the tests using it look
  // only at the HUD, so the tag is what matters.
  LevelConfig Tagged(LevelTag tag) {
    LevelConfig level = FreeTiles({A, A, A});
    level.levelTag = tag;
    return level;
  }
  // Paths are relative to CoreGameCanvas. A path that is not found fails the test with its name
  // but does not end it, and null is returned; Raw dereferences the result, so its paths must
  // exist in the scene.
  engine::GameObject* Find(const std::string& path) {
    engine::GameObject* go = h.Find("CoreGameCanvas/" + path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  engine::RawImage& Raw(const std::string& path) { return *Find(path)->GetComponent<engine::RawImage>(); }
  // An image without a texture gives an empty key, so a comparison fails cleanly instead of
  // dereferencing null.
  static std::string Key(const engine::RawImage& image) { return image.texture ? image.texture->key : ""; }
  float TileBarBackingWidth() { return Find("TileBar/Backing")->transform().size().x; }
};

TEST_F(HudTest, EachDifficultyGetsItsSkinAndHarderBarsSitLowerAndTaller) {
  // The normal level is played once before the table to get a baseline, since the harder bars are
  // checked by their offset from its position.
  Play(Tagged(LevelTag::normal));
  h.Step();
  const engine::Vec2 normalPosition = Raw("TileBarImage").transform().anchoredPosition;
  const float normalHeight = Raw("TileBarImage").transform().size().y;
  // If the normal bar already had the hard height, the height checks below could not tell the two
  // skins apart.
  ASSERT_NE(normalHeight, CoreGameUiUpdater::kHardTileBarHeight);

  struct Case {
    LevelTag tag;
    const char* setting;
    const char* tileBar;
    const char* powerupFrame;
  };
  // Four tags share three skins: extremeHard looks the same as veryHard.
  const Case cases[] = {
      {LevelTag::normal, "Setting-Normal", "Tile-Bar-Normal", "BlueFrame"},
      {LevelTag::hard, "Setting-Hard", "Tile-Bar-Hard", "RedFrame"},
      {LevelTag::veryHard, "Setting-VeryHard", "Tile-Bar-VeryHard", "PurpleFrame"},
      {LevelTag::extremeHard, "Setting-VeryHard", "Tile-Bar-VeryHard", "PurpleFrame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tileBar);
    Play(Tagged(c.tag));
    h.Step();
    EXPECT_EQ(Key(Raw("Hud/SettingBar/SettingButton")), c.setting);
    const engine::RawImage& bar = Raw("TileBarImage");
    EXPECT_EQ(Key(bar), c.tileBar);
    for (const char* button : {"CacheFromBarButton", "CacheFromGameButton", "MagnetButton"})
      EXPECT_EQ(Key(Raw(std::string("PowerupButtons/") + button + "/Frame")), c.powerupFrame) << button;
    // Each image at its picture's own size, but a harder level's bar is 180 high and 10 lower.
    const bool harder = c.tag != LevelTag::normal;
    EXPECT_FLOAT_EQ(bar.transform().size().x, static_cast<float>(bar.texture->width));
    EXPECT_FLOAT_EQ(bar.transform().size().y, harder ? 180 : bar.texture->height);
    EXPECT_FLOAT_EQ(bar.transform().anchoredPosition.y, normalPosition.y - (harder ? 10 : 0));
    EXPECT_FLOAT_EQ(bar.transform().anchoredPosition.x, normalPosition.x);
  }
}

TEST_F(HudTest, AnUnknownLevelTagIsAnErrorAndChangesNothing) {
  // The capture has to exist before Play, because the error is logged while the scene starts or in
  // the step after it.
  engine::LogCapture log;
  // 7 is none of the four tags that have a skin. The level is otherwise an ordinary one, so the
  // tag alone causes the error.
  Play(Tagged(static_cast<LevelTag>(7)));
  h.Step();
  EXPECT_EQ(Raw("TileBarImage").texture, nullptr);
  EXPECT_EQ(Raw("Hud/SettingBar/SettingButton").texture, nullptr);
  // With no skin applied the bar keeps the 170 height it has in the scene, neither a picture's
  // height nor the 180 of a harder level.
  EXPECT_EQ(Raw("TileBarImage").transform().size().y, 170);
  EXPECT_TRUE(log.Contains("no skin for level tag 7"));
}

TEST_F(HudTest, TheLevelNumberIsShownOneBasedInPersianDigits) {
  // The generator counts from zero, so level number 11 is shown as 12.
  PlayThemed(Tagged(LevelTag::normal), "BaseGameTheme", 11);
  EXPECT_EQ(Find("Hud/LevelPlate/LevelNumber")->GetComponent<engine::Text>()->text, "۱۲");
}

TEST_F(HudTest, TheBackdropFollowsTheThemeAndAnUnknownThemeGetsTheDefault) {
  const std::pair<const char*, const char*> cases[] = {
      {"BaseGameTheme", "backgrounds/level_base"},
      {"YaldaTheme", "backgrounds/level_yalda"},
      {"NoSuchTheme", "backgrounds/level_default"},
      {"", "backgrounds/level_default"},
  };
  for (const auto& [theme, texture] : cases) {
    SCOPED_TRACE(theme);
    PlayThemed(Tagged(LevelTag::normal), theme);
    h.Step();
    engine::RectTransform& place = Find("BackgroundPlace")->transform();
    // An assertion rather than an expectation, because GetChild(0) below needs the child. Exactly
    // one also means that no second backdrop was added.
    ASSERT_EQ(place.childCount(), 1);
    EXPECT_EQ(Key(*place.GetChild(0)->gameObject().GetComponent<engine::RawImage>()), texture);
    // Drawn first of the canvas, behind the board.
    EXPECT_EQ(place.GetSiblingIndex(), 0);
  }
}

TEST_F(HudTest, TheCountersAreHiddenOnLevelsThatCannotEarnThem) {
  // The shipped settings start coins at level 5 and lucky plants at level 10 (1-based).
  struct Case {
    // The score counts finished levels from zero: 4 means that level 5 is being played, where
    // coins start, and 9 means level 10, where lucky plants start.
    int playerScore;
    bool hasCoin, hasLuckyPlant;
    bool coinShown, luckyPlantShown;
  };
  const Case cases[] = {
      {0, true, true, false, false},   // both too early
      {4, true, true, true, false},    // coins from level 5
      {9, true, true, true, true},     // plants from level 10
      {9, false, true, false, true},   // a level without coins
      {20, true, false, true, false},  // a level without plants
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerScore);
    // Score and level flags are both in place before Play, since a counter needs both: at score 9
    // with HasCoin false, the coin counter stays hidden although level 10 is past the coin start.
    MainContainer::DataManager()->Initialize();
    MainContainer::DataManager()->SetPlayerScore(c.playerScore);
    LevelConfig level = Tagged(LevelTag::normal);
    level.HasCoin = c.hasCoin;
    level.HasLuckyPlant = c.hasLuckyPlant;
    Play(level);
    h.Step();
    EXPECT_EQ(Find("BonusCounters/Coin")->activeSelf(), c.coinShown);
    EXPECT_EQ(Find("BonusCounters/LuckyPlant")->activeSelf(), c.luckyPlantShown);
  }
}

TEST_F(HudTest, TheSoundSwitchesFlipTheirSettingAndFollowChangesMadeElsewhere) {
  auto& data = *MainContainer::DataManager();
  data.Initialize();
  data.SaveMusicSettingData(true);
  data.SaveSfxSettingData(true);
  Play(Tagged(LevelTag::normal));
  h.Step();
  engine::GameObject* music = Find("Hud/SettingBar/Panel/MusicSwitch");
  engine::GameObject* sfx = Find("Hud/SettingBar/Panel/SfxSwitch");
  // Joins the texture keys of the switch and of its Icon child, so one comparison covers both; a
  // switch that changed its background but not its icon would fail.
  auto picture = [&](engine::GameObject* go) {
    return Key(*go->GetComponent<engine::RawImage>()) + " " +
           Key(*go->transform().Find("Icon")->gameObject().GetComponent<engine::RawImage>());
  };
  EXPECT_EQ(picture(music), "OnToggle MusicIcon");
  EXPECT_EQ(picture(sfx), "OnToggle Sound");

  // The click goes through the button's own event. The pictures are then read without stepping a
  // frame, so they must change within the click itself.
  music->GetComponent<CoreGameSettingButtonHandlerBase>()->button->onClick.Invoke();
  EXPECT_FALSE(data.LoadMusicSettingData());
  EXPECT_TRUE(data.LoadSfxSettingData());
  EXPECT_EQ(picture(music), "OffToggle MusicMute");
  EXPECT_EQ(picture(sfx), "OnToggle Sound");

  // Written straight to the data manager, past the switch, which must still redraw at once.
  data.SaveSfxSettingData(false);
  EXPECT_EQ(picture(sfx), "OffToggle SoundMute");
  // The setting is now off because of the outside change, so this click must turn it on. A switch
  // that remembered its own last state, on, would save off again.
  sfx->GetComponent<CoreGameSettingButtonHandlerBase>()->button->onClick.Invoke();
  EXPECT_TRUE(data.LoadSfxSettingData());
  EXPECT_EQ(picture(sfx), "OnToggle Sound");
}

TEST_F(HudTest, ANewSceneWaitsForItsOwnLevelNotThePreviousOne) {
  LevelConfig previous = FreeTiles({A, A, A});
  // Size 9 and the hard tag both differ from what the next level uses, so anything left over from
  // this level would show in the width or the skin.
  previous.CachedTileBarSize = 9;
  previous.levelTag = LevelTag::hard;
  Play(previous);
  h.Step();
  // The backing is 119 wide for each slot, so 9 slots give 1071. This must hold first, or the
  // later check that the width is not 1071 would prove nothing.
  ASSERT_FLOAT_EQ(TileBarBackingWidth(), 9 * 119);

  // The next scene's level mode has not loaded its level yet.
  Play(FreeTiles({A, A, A}), /*load=*/false);
  // Several frames, so that an updater that polls for the level has had its chance to pick up the
  // old one.
  h.Frames(3);
  EXPECT_EQ(CoreGameContainer::ActiveLevelConfig(), nullptr);
  EXPECT_NE(TileBarBackingWidth(), 9 * 119) << "sized by the level of the scene before";
  EXPECT_EQ(Raw("TileBarImage").texture, nullptr) << "skinned by the level of the scene before";

  LevelConfig next = FreeTiles({A, A, A});
  next.CachedTileBarSize = 6;
  // Sets the active level by hand in place of the level mode's loading; the waiting HUD must
  // notice it within the next two frames.
  CoreGameContainer::ActiveLevelConfig() = std::make_shared<LevelConfig>(next);
  h.Frames(2);
  // 6 slots of 119 make 714. No tag is set on this level, and it comes out with the normal skin.
  EXPECT_FLOAT_EQ(TileBarBackingWidth(), 6 * 119);
  EXPECT_EQ(Key(Raw("TileBarImage")), "Tile-Bar-Normal");
}

}  // namespace
}  // namespace core_game::testing_support
