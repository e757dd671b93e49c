/*
 * Steps the game's loading screen and scene switches frame by frame and records what a player
 * would see. The fixture registers the real content plus a small boot scene; a test loads that
 * scene, which creates the screen, then reaches screen and manager through MainContainer. A
 * spawned switch runs at once up to its first wait and goes on as the harness steps, so alpha,
 * visibility and loaded scenes are sampled between steps. Loads and unloads go into one event
 * list, which lets their order be compared as a whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/scenes/game_scenes.h"
#include "app/composition/main_container.h"
#include "foundation/loading/loading_initializer.h"
#include "foundation/loading/loading_manager.h"
#include "foundation/loading/loading_player.h"
#include "platform/engine/assets.h"
#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

namespace containers_test {
namespace {

using namespace engine;
using foundation::LoadingPlayer;
using foundation::MainContainer;
using foundation::SceneType;

TEST(LoadingPlayerTest, PercentTextRoundsTheSinglePrecisionPercentHalfToEven) {
  // Some cases tell a float product from a double one. 0.025f lies slightly above 0.025, so in
  // double the percent would be just over 2.5 and round to 3; in float it is exactly 2.5 and goes
  // to the even 2. 0.015f lies slightly below and would give 1 in double, but 2 here.
  const std::pair<float, const char*> cases[] = {
      {0.125f, "12%"}, {0.375f, "38%"}, {0.025f, "2%"}, {0.015f, "2%"},
      {0.005f, "0%"},  {0.f, "0%"},     {0.9f, "90%"},  {1.f, "100%"},
  };
  for (auto [progress, text] : cases) EXPECT_EQ(LoadingPlayer::PercentText(progress), text) << progress;
}

// The game's scenes and templates, and a boot scene of the loading pieces without the start-up.
class LoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Content comes first because the TestBoot builder instantiates the LoadingScreen template.
    // The builder runs only at LoadScene, so a test can still change the asset roots before it.
    content::RegisterGameContent(h.world());
    h.world().scenes().Register("TestBoot", -1, [](Scene&) {
      Instantiate("LoadingScreen");
      GameObject::Create("LoadingInitializer")->AddComponent<foundation::LoadingInitializer>();
    });
    h.world().scenes().sceneLoaded = [this](Scene& s) { events.push_back("loaded " + s.name()); };
    h.world().scenes().sceneUnloaded = [this](std::string_view name) {
      events.push_back("unloaded " + std::string(name));
    };
  }
  LoadingPlayer& Screen() { return *MainContainer::LoadingPlayer(); }
  bool ScreenShown() { return Screen().canvasObject->activeSelf(); }
  float Alpha() { return Screen().loadingCanvasGroup->alpha; }
  std::string Percent() { return Screen().loadPercentage->text; }
  foundation::LoadingManager& Manager() { return *MainContainer::LoadingManager(); }
  std::vector<std::string> LoadedScenes() {
    std::vector<std::string> names;
    for (Scene* s : h.world().scenes().LoadedScenes()) names.push_back(s->name());
    return names;
  }
  // Starts a switch; `done` is set when its wait ends.
  void Switch(SceneType type, bool transition, bool* done) {
    // The lambda captures nothing and takes its values as parameters. Parameters live in the
    // coroutine frame, while captures would die with the temporary lambda at the end of this
    // statement, before a suspended switch resumes.
    Spawn([](Task<> wait, bool* done) -> Task<> {
      co_await std::move(wait);
      *done = true;
    }(Manager().LoadSceneAsync(type, transition, 0.5f, 0.5f), done));
  }

  testkit::Harness h;
  std::vector<std::string> events;
};

TEST_F(LoadingTest, TheStartUpSwitchFadesInLoadsTheMainMenuThenFadesOut) {
  h.world().scenes().LoadScene("TestBoot");
  // The start-up's own switch, once its sequence is over.
  Spawn(Manager().LoadSceneAsync(SceneType::MainMenu, true, 0, 0.5f));
  // -1 means not seen yet, and each time is recorded once. The fade-out is looked for only after
  // the menu is in, because alpha is below 1 during the fade-in as well.
  double loadedAt = -1, fadeOutAt = -1, hiddenAt = -1;
  float alphaAtHalfFade = -1;
  bool shownAtOnce = false;
  for (int frame = 1; frame <= 150; ++frame) {
    h.Step();
    const double t = Time::realtimeSinceStartup();
    if (frame == 1) shownAtOnce = ScreenShown() && Percent() == "۰%";
    if (frame == 15) alphaAtHalfFade = Alpha();  // 0.25 s into the fade, which began in frame 1
    if (loadedAt < 0 && h.world().scenes().GetSceneByName("MainMenu")) loadedAt = t;
    if (loadedAt >= 0 && fadeOutAt < 0 && Alpha() < 1) fadeOutAt = t;
    if (fadeOutAt >= 0 && hiddenAt < 0 && !ScreenShown()) hiddenAt = t;
  }
  EXPECT_TRUE(shownAtOnce);
  // Half the fade has passed, so out-quad gives 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_NEAR(alphaAtHalfFade, 0.75f, 0.01f)
      << "half way through a 0.5 s fade-in on the default out-quad curve";
  EXPECT_GE(loadedAt, 0.5);
  EXPECT_LE(loadedAt, 0.6) << "no hold after the fade-in";
  EXPECT_NEAR(fadeOutAt - loadedAt, 0.3, 0.05) << "0.3 s more on screen once the menu is in";
  EXPECT_NEAR(hiddenAt - fadeOutAt, 0.5, 0.05) << "then a 0.5 s fade-out";
  EXPECT_EQ(Percent(), "۱۰۰%");
  EXPECT_EQ(events, (std::vector<std::string>{"loaded TestBoot", "loaded MainMenu", "unloaded TestBoot"}))
      << "the boot scene goes once the main menu is in";
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"MainMenu"});
}

TEST_F(LoadingTest, ASwitchWithoutTheTransitionNeverShowsTheScreenButEndsAt100Percent) {
  h.world().scenes().LoadScene("TestBoot");
  bool done = false;
  Switch(SceneType::CoreGame, false, &done);
  // No frame has been stepped since the call, so the wait ended inside Spawn; the bar reads 100%
  // before the new scene is up.
  EXPECT_TRUE(done) << "the wait ends as soon as the load has started";
  EXPECT_EQ(Percent(), "۱۰۰%");
  for (int frame = 0; frame < 40; ++frame) {
    h.Step();
    EXPECT_FALSE(ScreenShown()) << "frame " << frame;
  }
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"CoreGame"});
}

TEST_F(LoadingTest, ASecondSwitchUnloadsTheSceneTheFirstLoadedBeforeItLoads) {
  h.world().scenes().LoadScene("TestBoot");
  bool first = false, second = false;
  Switch(SceneType::MainMenu, false, &first);
  h.Frames(5);
  const int menu = Manager().LastLoadedSceneHandle();
  // Proves the handle was valid, so the null found after the second switch means the scene was
  // unloaded.
  ASSERT_NE(h.world().scenes().GetSceneByHandle(menu), nullptr);

  Switch(SceneType::CoreGame, false, &second);
  h.Frames(5);
  EXPECT_TRUE(first && second);
  EXPECT_EQ(h.world().scenes().GetSceneByHandle(menu), nullptr);
  EXPECT_NE(Manager().LastLoadedSceneHandle(), menu);
  // The order differs between the switches: the boot scene goes after the menu is in, but a scene
  // loaded by the manager goes before its successor loads.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded TestBoot", "loaded MainMenu", "unloaded TestBoot",
                                              "unloaded MainMenu", "loaded CoreGame"}));
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"CoreGame"});
}

TEST_F(LoadingTest, RemoveLoadingDuringTheFadeInWaitsForFadeInAndHoldThenFadesOut) {
  h.world().scenes().LoadScene("TestBoot");
  LoadingPlayer& screen = Screen();
  Spawn(&screen, screen.PlayLoading(0.2f, 0.5f));
  h.RunFor(0.1);
  Spawn(&screen, screen.RemoveLoading(0.5f));
  double fadeOutAt = -1, hiddenAt = -1;
  while (Time::realtimeSinceStartup() < 2.0) {
    h.Step();
    const double t = Time::realtimeSinceStartup();
    // The 0.5 s guard skips the fade-in, whose alpha is also below 1 and would pass for the start
    // of the fade-out.
    if (t > 0.5 && fadeOutAt < 0 && Alpha() < 1) fadeOutAt = t;
    if (fadeOutAt >= 0 && hiddenAt < 0 && !ScreenShown()) hiddenAt = t;
  }
  // Fade-in 0.5 s, hold 0.2 s, then 0.3 s more.
  EXPECT_NEAR(fadeOutAt, 1.0, 0.05);
  EXPECT_NEAR(hiddenAt - fadeOutAt, 0.5, 0.05);
}

TEST_F(LoadingTest, ABadSceneKeyFailsBeforeTheCurrentSceneIsUnloaded) {
  auto root = std::filesystem::temp_directory_path() / "kashi_loading_test";
  std::filesystem::create_directories(root / "config");
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // switch reads it. The folder goes ahead of the existing roots, which stay in the list for
  // everything else.
  std::ofstream(root / "config" / "LoadingConfig.json") << R"({"SceneKeyCollection": {"0": "NoSuchScene"}})";
  auto roots = h.world().assets().Roots();
  roots.insert(roots.begin(), root);
  h.world().assets().SetRoots(roots);

  h.world().scenes().LoadScene("TestBoot");
  h.Step();
  const std::pair<SceneType, bool> cases[] = {{SceneType::MainMenu, true}, {SceneType::CoreGame, false}};
  for (auto [type, transition] : cases) {
    std::string error;
    Spawn([](Task<> wait, std::string* error) -> Task<> {
      try {
        co_await std::move(wait);
      } catch (const std::out_of_range& e) {
        *error = e.what();
      }
    }(Manager().LoadSceneAsync(type, transition, 0, 0.5f), &error));
    // Two seconds outlast the longer case, a 0.5 s fade-in, 0.3 s more on screen and a 0.5 s
    // fade-out, so the screen must be hidden again by the check below.
    h.RunFor(2.0);
    EXPECT_FALSE(error.empty()) << "scene type " << static_cast<int>(type);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"TestBoot"}) << "the game keeps its scene";
    EXPECT_FALSE(ScreenShown()) << "and is not left behind the loading screen";
  }
  std::filesystem::remove_all(root);
}

TEST_F(LoadingTest, TheFirstLoadingScreenStaysForTheRunAndLaterCopiesRemoveThemselves) {
  h.world().scenes().LoadScene("TestBoot");
  Ref<LoadingPlayer> first = MainContainer::LoadingPlayer();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->gameObject().scene(), &h.world().scenes().PersistentScene());
  Ref<GameObject> copy = Instantiate("LoadingScreen");
  // The copy removes itself within this frame, and the Ref then tests false. The sorting order
  // below stays at 51, so the copy did not raise it a second time.
  h.Step();
  EXPECT_FALSE(copy);
  EXPECT_EQ(MainContainer::LoadingPlayer(), first);
  EXPECT_EQ(first->loadingCanvas->sortingOrder, 51) << "raised by one when it registered";
}

}  // namespace
}  // namespace containers_test
