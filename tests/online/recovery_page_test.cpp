/*
 * Checks the page that lets a player choose between the progress on the device and the cloud copy.
 * Each test seeds both sides with different values, opens the page and reads its texts or presses
 * one of its two buttons. Discard must upload the device's state and close the page, while
 * recovery must bring the copy down and restart the game. The restore behind the recovery button
 * also needs a manager in the main menu's container, which the last test supplies late on purpose.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "content/popups/popup_templates.h"
#include "foundation/prefs/pref_manager.h"
#include "kashi_build_paths.h"
#include "online/recovery/game_recovery_manager.h"
#include "online/recovery/game_recovery_page_view.h"
#include "online/recovery/recovery_page_controller.h"
#include "platform/engine/ui/canvas.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/png_io.h"
#include "tests/online/cloud_fixture.h"

namespace {

using foundation::PrefManager;
using online::GameRecoveryPageView;
using online::RecoveryPageController;

// Builds a copy in the game's own shape, a list of Key and Value pairs. The room is counted from
// zero, so room 2 here appears on the page as ۳.
std::string Copy(int level, int coins, int stars, int room) {
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  items.push_back({{"Key", "PlayerScore"}, {"Value", {{"Data", level}}}});
  items.push_back({{"Key", "PlayerCoin"}, {"Value", {{"Data", coins}}}});
  items.push_back({{"Key", "PlayerStar"}, {"Value", {{"Data", stars}}}});
  items.push_back({{"Key", "ActiveTaskScenarioRoom"}, {"Value", {{"Data", room}}}});
  return nlohmann::ordered_json{{"items", items}}.dump();
}

// Looks under the active scene, which may be null, and under the persistent one, so a page is
// found wherever it was attached.
int OpenPages() {
  std::vector<RecoveryPageController*> pages;
  auto& scenes = engine::World::Current().scenes();
  for (engine::Scene* scene : {scenes.GetActiveScene(), &scenes.PersistentScene()})
    if (scene)
      for (const auto& root : scene->rootObjects())
        root->GetComponentsInChildren<RecoveryPageController>(pages, true);
  return static_cast<int>(pages.size());
}

class RecoveryPageTest : public cloudtest::CloudTest {
 protected:
  void SetUp() override {
    content::RegisterPopupTemplates(_harness.world().assets());
    StartServer();
    // These values differ from those of the seeded copies, so a field filled from the wrong side
    // shows up in the comparison.
    PrefManager::SaveInt("PlayerScore", 4);
    PrefManager::SaveInt("PlayerCoin", 120);
    PrefManager::SaveInt("PlayerStar", 3);
    PrefManager::SaveInt("ActiveTaskScenarioRoom", 0);
  }
  // The eight fields, device side first, in the order room, level, coins, stars.
  static std::vector<std::string> Shown(const GameRecoveryPageView& view) {
    std::vector<std::string> texts;
    // This order must match the expected lists in the tests, which are compared position by
    // position.
    for (const auto* field :
         {&view.roomNumberOffline, &view.levelOffline, &view.coinOffline, &view.starOffline,
          &view.roomNumberOnline, &view.levelOnline, &view.coinOnline, &view.starOnline})
      texts.push_back(field->Get()->text);
    return texts;
  }
  // Waits for the online level to leave its starting ۰, so it suits copies whose level is above
  // zero. On a time-out the page is still returned and the caller's comparison of texts fails.
  RecoveryPageController* OpenAndLoad() {
    RecoveryPageController* page = RecoveryPageController::Open();
    EXPECT_NE(page, nullptr);
    // ASSERT_NE cannot be used in a function that returns a value, so null goes back to the
    // caller, who asserts on it.
    if (!page) return nullptr;
    RunUntil([page] { return page->pageView.Get()->levelOnline.Get()->text != "۰"; }, 3);
    return page;
  }
};

TEST_F(RecoveryPageTest, ShowsTheDeviceAndTheCopySideBySideInPersianDigits) {
  SeedCopy(Copy(12, 5400, 37, 2));
  RecoveryPageController* page = OpenAndLoad();
  ASSERT_NE(page, nullptr);
  // Rooms are shown one higher than stored: 0 on the device reads ۱ and 2 in the copy reads ۳. The
  // other numbers change only their digits.
  EXPECT_EQ(Shown(*page->pageView.Get()),
            (std::vector<std::string>{"۱", "۴", "۱۲۰", "۳", "۳", "۱۲", "۵۴۰۰", "۳۷"}));

  // For the closing note: the page as a player sees it.
  engine::Canvas::ForceUpdateCanvases(_harness.world());
  platform::OffscreenRenderer renderer(1080, 1920);
  renderer.Render(_harness.world());
  const auto& surface = renderer.surface();
  const std::string path = (std::filesystem::path(KASHI_BINARY).parent_path() / "recovery_page.png").string();
  EXPECT_TRUE(
      platform::WritePng(path, surface.pixels(), surface.width(), surface.height(), surface.stride() / 4));
}

// The copy has no level, stars or room, and its coins are a word. All three numbers fall back to
// ۰, and the room falls back to 0, shown as ۱.
TEST_F(RecoveryPageTest, ACopyThatIsMissingOrPartialShowsZerosAndTheFirstRoom) {
  SeedCopy(R"({"items":[{"Key":"PlayerCoin","Value":{"Data":"many"}}]})");
  RecoveryPageController* page = RecoveryPageController::Open();
  ASSERT_NE(page, nullptr);
  // The final level text equals the starting one, so there is no change to wait for. The condition
  // is never true and simply lets half a second pass.
  RunUntil([] { return false; }, 0.5);
  EXPECT_EQ(Shown(*page->pageView.Get()),
            (std::vector<std::string>{"۱", "۴", "۱۲۰", "۳", "۱", "۰", "۰", "۰"}));
}

TEST_F(RecoveryPageTest, DiscardKeepsTheDeviceAndUploadsItOverTheCopy) {
  SeedCopy(Copy(12, 5400, 37, 2));
  // Set beforehand so that the button has something to clear.
  PrefManager::SaveBool("RecoveryToken", true);
  RecoveryPageController* page = OpenAndLoad();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(OpenPages(), 1);
  // Counted after the page has loaded, so the wait below sees an upload caused by the button.
  const int uploads = Uploads();
  page->discard.Get()->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return Uploads() > uploads; }));
  // The default is true, so a deleted key would fail here as well: the flag must be stored as
  // false.
  EXPECT_FALSE(PrefManager::LoadBool("RecoveryToken", true));
  EXPECT_NE(ServerCopy()->find(R"({"Key":"PlayerScore","Value":{"Data":4}})"), std::string::npos);
  EXPECT_EQ(OpenPages(), 0) << "the page closed";
}

TEST_F(RecoveryPageTest, RecoveryRestoresTheCopyAndRestartsOnceTheMainMenuIsThere) {
  SeedCopy(Copy(12, 5400, 37, 2));
  RecoveryPageController* page = OpenAndLoad();
  ASSERT_NE(page, nullptr);
  page->recovery.Get()->onClick.Invoke();
  // Gives the restore time to go wrong while the container still has no manager.
  RunUntil([] { return false; }, 0.3);
  EXPECT_EQ(_bootLoads, 0) << "the restore waits for the main menu's recovery manager";
  // Filling the container's slot is what releases the waiting restore.
  foundation::MainMenuContainer::GameRecoveryManager() = std::make_shared<online::GameRecoveryManager>();
  ASSERT_TRUE(RunUntil([this] { return _bootLoads > 0; }));
  EXPECT_EQ(PrefManager::LoadInt("PlayerScore", 0), 12);
  EXPECT_EQ(PrefManager::LoadInt("PlayerCoin", 0), 5400);
}

}  // namespace
