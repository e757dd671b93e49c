/*
 * Checks the life of the services kept in the static containers: when they are created, what a
 * reset replaces, and what goes with a scene or a world. MainContainer fills itself on first
 * access and belongs to the current harness world, so these tests make a harness before touching
 * it. The main-menu and core-game containers are driven by loading and unloading their scenes, one
 * step after each. Weak pointers show that a service is really gone, and reference counts with
 * captured log lines show that assets are released exactly once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/game_scenes.h"
#include "core_game/level_modes/i_level_generator.h"
#include "core_game/model/game_config.h"
#include "core_game/model/tile_repo.h"
#include "core_game/tiles/tile_manager.h"
#include "app/composition/core_game_container.h"
#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "foundation/loading/loading_player.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "home/core_changes/player_recent_core_changed_data.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/main_menu/main_menu_view.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"

namespace containers_test {
namespace {

using namespace engine;
using foundation::CoreGameContainer;
using foundation::MainContainer;
using foundation::MainMenuContainer;

// A level mode that does nothing; the tests need it just for its type, which keys the generator
// map, and its identity, which is compared after a reset.
struct MainModeForTest : core_game::ILevelGenerator {
  std::string LevelThemeKey() const override { return "BaseGameTheme"; }
  void Initialize() override {}
  void WinLevel() override {}
  void LoseLevel() override {}
  int GetLevelNumber() const override { return 0; }
};

TEST(MainContainerTest, TheFirstTouchOfAnyFieldCreatesEveryServiceInOrder) {
  testkit::Harness h;
  ASSERT_FALSE(MainContainer::IsCreated());
  // Reading this field creates the services even though the field itself stays empty. The check
  // that nothing exists must therefore come before it.
  EXPECT_FALSE(MainContainer::LoadingPlayer()) << "a field nobody set reads as absent";
  ASSERT_TRUE(MainContainer::IsCreated()) << "but touching it created the services";
  // The order is part of the contract: the comparison below is of whole sequences, so adding or
  // moving a service means changing this list.
  const std::vector<std::string> expected = {"PopupManager",
                                             "SoundManager",
                                             "DataManager",
                                             "LoadingManager",
                                             "GameScenarioManager",
                                             "VisualEffectManager",
                                             "TimeManager",
                                             "TimerManager",
                                             "HeartManager",
                                             "NakamaManager",
                                             "ConditionalActionManager",
                                             "RemoteConfigManager",
                                             "AbTestManager",
                                             "DataSendSystemManager",
                                             "BotManager",
                                             "BotProfileGenerator",
                                             "EndGameNotifier",
                                             "NotificationHandler",
                                             "AdiveryManager",
                                             "LevelGenerators",
                                             "PlayerRecentCoreChangedData",
                                             "LiveOpsSubContainer"};
  EXPECT_EQ(MainContainer::CreationOrder(), expected);
  EXPECT_TRUE(MainContainer::PopupManager() && MainContainer::DataManager() &&
              MainContainer::NakamaManager() && MainContainer::EndGameNotifier() &&
              MainContainer::LiveOpsSubContainer());
  EXPECT_TRUE(MainContainer::LevelGenerators().empty());
  EXPECT_FALSE(MainContainer::CurrentLevelGenerator());
  EXPECT_FALSE(MainContainer::WinStreakMainLogic()) << "made later by the win-streak button";
  EXPECT_FALSE(MainContainer::PlayerRecentCoreChangedData()->HasChanged);
}

TEST(MainContainerTest, ResetRebuildsTheRestartServicesAndKeepsTheRest) {
  testkit::Harness h;
  auto mode = std::make_shared<MainModeForTest>();
  MainContainer::LevelGenerators()[typeid(MainModeForTest)] = mode;
  MainContainer::CurrentLevelGenerator() = mode;
  // A value other than the default, so that the reset below can be seen to clear it.
  MainContainer::PlayerRecentCoreChangedData()->Coin = 300;
  auto* screen = GameObject::Create("LoadingScreen")->AddComponent<foundation::LoadingPlayer>();

  // One container field, read before and after the reset. `before` shares ownership of the old
  // service, so its address cannot be reused by the new one and a changed pointer reliably means a
  // new object. shared_ptr<void> lets fields of different types share one array.
  struct Field {
    const char* name;
    std::shared_ptr<void> before;
    std::shared_ptr<void> (*read)();
    bool rebuilt;
  };
// The name serves as both the label and the accessor. The current pointer is taken when the array
// is built, so the array must stand before Reset; the captureless lambda becomes a plain function
// pointer that reads the field again later.
#define KASHI_FIELD(name, rebuilt) \
  Field{#name, MainContainer::name(), [] { return std::shared_ptr<void>(MainContainer::name()); }, rebuilt}
  Field fields[] = {
      KASHI_FIELD(PopupManager, true),
      KASHI_FIELD(SoundManager, true),
      KASHI_FIELD(DataManager, true),
      KASHI_FIELD(LoadingManager, true),
      KASHI_FIELD(GameScenarioManager, true),
      KASHI_FIELD(VisualEffectManager, true),
      KASHI_FIELD(TimeManager, true),
      KASHI_FIELD(TimerManager, true),
      KASHI_FIELD(HeartManager, true),
      KASHI_FIELD(NakamaManager, true),
      KASHI_FIELD(ConditionalActionManager, true),
      KASHI_FIELD(RemoteConfigManager, true),
      KASHI_FIELD(AbTestManager, true),
      KASHI_FIELD(DataSendSystemManager, true),
      KASHI_FIELD(BotManager, false),
      KASHI_FIELD(BotProfileGenerator, false),
      KASHI_FIELD(EndGameNotifier, false),
      KASHI_FIELD(NotificationHandler, false),
      KASHI_FIELD(AdiveryManager, false),
      KASHI_FIELD(CurrentLevelGenerator, false),
      KASHI_FIELD(PlayerRecentCoreChangedData, true),
      KASHI_FIELD(LiveOpsSubContainer, true),
  };
#undef KASHI_FIELD

  MainContainer::Reset();
  for (const Field& f : fields) {
    ASSERT_TRUE(f.read()) << f.name;
    // Compares pointers, not contents: a service reset in place would count as kept.
    EXPECT_EQ(f.read() != f.before, f.rebuilt) << f.name << (f.rebuilt ? " is made anew" : " is kept");
  }
  // The order is recorded afresh, not added to the first 22 names: 14 services from PopupManager
  // to DataSendSystemManager, then PlayerRecentCoreChangedData and LiveOpsSubContainer, make 16.
  EXPECT_EQ(MainContainer::CreationOrder().size(), 16u);
  EXPECT_EQ(MainContainer::CreationOrder().back(), "LiveOpsSubContainer");
  EXPECT_EQ(MainContainer::LevelGenerators().at(typeid(MainModeForTest)), mode) << "kept, with its instances";
  EXPECT_EQ(MainContainer::PlayerRecentCoreChangedData()->Coin, 0) << "the pending gains start again";
  EXPECT_EQ(MainContainer::LoadingPlayer().Get(), screen) << "the persistent singletons stay";
}

TEST(MainContainerTest, NothingOutlivesTheWorldItBelongsTo) {
  // Weak, so that the test itself does not keep the service alive past its world.
  std::weak_ptr<foundation::DataManager> firstData;
  {
    // The inner scope ends the first world before the checks that follow it.
    testkit::Harness h;
    auto* screen = GameObject::Create("LoadingScreen")->AddComponent<foundation::LoadingPlayer>();
    ASSERT_EQ(MainContainer::LoadingPlayer().Get(), screen);
    firstData = MainContainer::DataManager();
    // Destruction takes effect with the next step, hence the step before the field is read.
    Destroy(&screen->gameObject());
    h.Step();
    EXPECT_FALSE(MainContainer::LoadingPlayer()) << "a destroyed singleton reads as absent";
  }
  EXPECT_FALSE(MainContainer::IsCreated());
  EXPECT_TRUE(firstData.expired()) << "the services went with their world";

  testkit::Harness next;
  EXPECT_TRUE(MainContainer::DataManager());
  // All 22 services are made again, not the 16 of a reset, because nothing is carried over from
  // the earlier world.
  EXPECT_EQ(MainContainer::CreationOrder().size(), 22u) << "a new world gets a fresh set";
}

// The game's own scenes, without the boot scene's start-up switching away on its own.
class SceneContainersTest : public ::testing::Test {
 protected:
  // The scenes must be registered before Load can find them by name.
  void SetUp() override { content::RegisterGameContent(h.world()); }
  Scene* Load(const char* name) {
    // Additive loading leaves earlier scenes standing, so a test decides itself when each one
    // goes; the step lets the new scene start.
    Scene* scene = h.world().scenes().LoadScene(name, LoadSceneMode::Additive);
    h.Step();
    return scene;
  }
  void Unload(Scene* scene) {
    // Unloading is asynchronous, and the step carries it out before the caller checks the result.
    h.world().scenes().UnloadSceneAsync(scene);
    h.Step();
  }
  testkit::Harness h;
};

TEST_F(SceneContainersTest, EachMainMenuMakesFreshServicesAndItsHandlesGoWithTheScene) {
  Scene* first = Load("MainMenu");
  // Held weakly so that loading the second menu can free the first menu's manager; a shared
  // pointer here would keep it alive and hide a leak.
  std::weak_ptr<home::MainMenuManager> firstManager = MainMenuContainer::MainMenuManager();
  ASSERT_FALSE(firstManager.expired());
  ASSERT_TRUE(MainMenuContainer::MainMenuView());
  ASSERT_TRUE(MainMenuContainer::MenuPageBtnViewCollection());
  Unload(first);
  EXPECT_FALSE(MainMenuContainer::MainMenuView()) << "reads as absent once its scene is gone";

  Load("MainMenu");
  EXPECT_TRUE(firstManager.expired()) << "the first menu's manager is no longer reachable";
  EXPECT_TRUE(MainMenuContainer::MainMenuManager());
  home::MainMenuView* view = MainMenuContainer::MainMenuView().Get();
  ASSERT_NE(view, nullptr);
  // Held as an owner across the reset, so the comparison below is against the same live object.
  auto evaluator = MainMenuContainer::UpdateRewardEvaluator();

  // The menu scene is still loaded here, so the empty handles below come from the reset itself and
  // not from an unload.
  MainMenuContainer::Reset();
  EXPECT_FALSE(MainMenuContainer::MainMenuView());
  EXPECT_FALSE(MainMenuContainer::MenuPageBtnViewCollection());
  EXPECT_FALSE(MainMenuContainer::MainMenuManager());
  EXPECT_FALSE(MainMenuContainer::GameRecoveryManager());
  EXPECT_EQ(MainMenuContainer::UpdateRewardEvaluator(), evaluator) << "kept until the menu is next created";
}

TEST_F(SceneContainersTest, TheCoreGameHoldsItsAssetsOnceAndReleasesEachOnce) {
  Assets& assets = h.world().assets();
  // Touched before any level is loaded, so the scene load that follows meets services that already
  // exist; the counts of 1 below show that the assets are still held once.
  EXPECT_TRUE(CoreGameContainer::TileManager()) << "the first touch makes one set of level services";
  Scene* level = Load("CoreGame");
  EXPECT_EQ(assets.ReferenceCount<core_game::TileRepo>("TileRepo"), 1);
  EXPECT_EQ(assets.ReferenceCount<core_game::GameConfig>("GameConfig"), 1);
  ASSERT_TRUE(CoreGameContainer::TileRepo() && CoreGameContainer::GameConfig());
  EXPECT_GT(CoreGameContainer::GameConfig()->CoinWorth, 0);
  // Taken weakly to show, after the reset, that nothing else still owns the level's services.
  std::weak_ptr<core_game::TileManager> tiles = CoreGameContainer::TileManager();

  // Capturing starts before the unload and spans the reset too, since both steps could try to
  // release the same asset.
  LogCapture log;
  Unload(level);  // leaving the level
  EXPECT_EQ(assets.ReferenceCount<core_game::TileRepo>("TileRepo"), 0);
  EXPECT_EQ(assets.ReferenceCount<core_game::GameConfig>("GameConfig"), 0);
  EXPECT_FALSE(CoreGameContainer::TileRepo());
  CoreGameContainer::Reset();  // then the restart
  int releases = 0;
  // rfind with position 0 matches only at the start of the line, and the comparison adds 1 for a
  // line that begins this way. A log line of this form is taken as a sign of a release that had
  // nothing to release.
  for (const auto& line : log.Lines()) releases += line.text.rfind("Release of ", 0) == 0;
  EXPECT_EQ(releases, 0) << "nothing is released twice";
  EXPECT_TRUE(tiles.expired());
  EXPECT_FALSE(CoreGameContainer::LevelManager());
  EXPECT_FALSE(CoreGameContainer::ActiveLevelTileDataModelRepo());

  // After a reset, loading a level is enough to bring the services and the assets back, and the
  // hold is again a single one.
  Load("CoreGame");
  EXPECT_TRUE(CoreGameContainer::TileManager()) << "the next level makes them again";
  EXPECT_EQ(assets.ReferenceCount<core_game::TileRepo>("TileRepo"), 1);
}

TEST_F(SceneContainersTest, ALevelLoadedOverALevelKeepsItsAssetsWhenTheOldSceneGoes) {
  Assets& assets = h.world().assets();
  Scene* first = Load("CoreGame");
  // Both levels use the same container, so the second takes over the fields while the first scene
  // is still alive. A count of 2 here would mean the first hold was never given up.
  Scene* second = Load("CoreGame");  // built while the first still stands, as a single-mode load is
  EXPECT_EQ(assets.ReferenceCount<core_game::TileRepo>("TileRepo"), 1) << "the first level's hold is ended";
  EXPECT_EQ(assets.ReferenceCount<core_game::GameConfig>("GameConfig"), 1);

  LogCapture log;
  // The old scene's teardown runs after the new level has taken over; it must neither clear the
  // fields nor release assets it no longer holds.
  Unload(first);
  EXPECT_TRUE(CoreGameContainer::TileRepo() && CoreGameContainer::GameConfig()) << "the new level reads them";
  EXPECT_EQ(assets.ReferenceCount<core_game::TileRepo>("TileRepo"), 1);
  EXPECT_EQ(assets.ReferenceCount<core_game::GameConfig>("GameConfig"), 1);
  // The second level is now the sole holder, so its unload brings both counts from 1 to 0.
  Unload(second);
  EXPECT_EQ(assets.ReferenceCount<core_game::TileRepo>("TileRepo"), 0);
  EXPECT_EQ(assets.ReferenceCount<core_game::GameConfig>("GameConfig"), 0);
  int releases = 0;
  for (const auto& line : log.Lines()) releases += line.text.rfind("Release of ", 0) == 0;
  EXPECT_EQ(releases, 0) << "nothing is released twice";
}

}  // namespace
}  // namespace containers_test
