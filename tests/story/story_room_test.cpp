/*
 * Checks how a room of the story is paid for, restored, finished and reset, and whether the room
 * catalogues are sound. Most fixture tests write the player's saved data first, then open the main
 * menu, press task buttons and let harness time pass. They read the outcome back from the saved
 * data, the item pictures, the popup queue, the analytics recorders and the log of commits. The
 * order matters, because the menu decides on opening which intro to play and which buttons to
 * offer. The catalogue tests at the end need no world: one reads the shipped files, the other
 * feeds the checker small rooms with one fault each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/scenario/game_scenario_config.h"
#include "home/tasks/game_task_config.h"
#include "home/tasks/game_task_manager.h"
#include "home/tasks/game_task_scenario_manager.h"
#include "home/tasks/game_task_scenario_player.h"
#include "home/tasks/task_item_handler.h"
#include "home/tasks/task_player.h"
#include "home/tasks/task_scenario_button_handler.h"
#include "kashi_build_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/services/app_info/app_info.h"
#include "tests/shared/commit_log.h"
#include "tests/story/story_fixture.h"

namespace story_test {
namespace {

using foundation::MainContainer;
using foundation::MainMenuContainer;

// Builds one item's catalogue entry. The keys are pasted in unescaped, so they must hold no quotes
// or backslashes. An empty `broken` key is allowed and makes the item fall back on the catalogue's
// default texture.
std::string ItemJson(const std::string& broken, const std::string& restored, float progress, int sort) {
  return R"({"InCompleteStateKey": ")" + broken + R"(", "CompleteStateKey": ")" + restored +
         R"(", "progressDuration": )" + std::to_string(progress) +
         R"(, "TaskPosition": [10, 20, 0], "sortOrder": )" + std::to_string(sort) + "}";
}

using shared_test::CommitLog;

// Runs the story on a small catalogue of its own. Items A0 to A2 belong to room 0 and B0 serves
// rooms 1 and 2, while the S items are named by no room and are shown directly by the drawing
// test.
class StoryRoomTest : public StoryTest {
 protected:
  void SetUp() override {
    auto store = std::make_unique<CommitLog>();
    // The world takes ownership of the store on the next line, so this pointer only observes it
    // and is valid as long as the world keeps that store.
    commitLog = store.get();
    h.world().SetPrefs(std::move(store));
    // Runs after the store is swapped, so that the preferences the base fixture writes land in the
    // store under test, and before the catalogues below, whose folder it creates.
    StoryTest::SetUp();
    platform::AppInfo::Set("2.0.0", "test.package");
    WriteConfig("GameTaskRepo", R"({"defaultTaskTextureKey": "Transparent", "TaskConfigs": {
      "A0": )" + ItemJson("R1_Rug_Broken", "R1_Rug_Restored", 0.2f, 0) +
                                    R"(,
      "A1": )" + ItemJson("R1_Sofa_Broken", "R1_Sofa_Restored", 0.2f, 1) +
                                    R"(,
      "A2": )" + ItemJson("R1_Lamp_Broken", "R1_Lamp_Restored", 0.2f, 2) +
                                    R"(,
      "B0": )" + ItemJson("R2_Pot_Broken", "R2_Pot_Restored", 0.2f, 0) +
                                    R"(,
      "S5": )" + ItemJson("R1_Rug_Broken", "R1_Rug_Restored", 2, 5) +
                                    R"(,
      "S1": )" + ItemJson("R1_Rug_Broken", "R1_Rug_Restored", 2, 1) +
                                    R"(,
      "S3": )" + ItemJson("", "R1_Rug_Restored", 2, 3) +
                                    "}}");
    // Scenarios the catalogue lacks play nothing: the rooms here are about payment and progress.
    WriteConfig("ScenarioRepo", R"({"ScenarioStepCollection": {}})");
    WriteRooms(false);
  }
  void TearDown() override {
    platform::AppInfo::Reset();
    StoryTest::TearDown();
  }
  // Room 0 has a free-standing task of cost 1, another of cost 2, and a third that depends on step
  // 0 and begins with an act of an unsupported type. Room 1 has a single task, so paying it
  // finishes the room, and room 2 gives it a successor. `reset` switches on the refund of the
  // story when the app version changes.
  void WriteRooms(bool reset) {
    const std::string coins = R"([{"Type": 0, "value": 200}])";
    WriteConfig("GameTaskScenarioRepo", std::string(R"({"hasToResetStoryByVersion": )") +
                                            (reset ? "true" : "false") +
                                            R"(, "TaskScenarioConfigs": [
      {"roomName": "a", "roomBackgroundKey": "Room-LivingRoom", "startScenarioId": "R1_Intro", "finishScenarioId": "R1_Outro",
       "rewards": )" + coins + R"(, "taskScenarioModels": [
        {"Cost": 1, "IconKey": "R1_Rug_Restored", "TaskScenarioButtonPos": [0, 0], "ActsPairDatas": [{"ActType": 1, "Id": "A0"}]},
        {"Cost": 2, "IconKey": "R1_Sofa_Restored", "TaskScenarioButtonPos": [100, 0], "ActsPairDatas": [{"ActType": 1, "Id": "A1"}]},
        {"Cost": 1, "IconKey": "R1_Lamp_Restored", "TaskScenarioButtonPos": [200, 0], "dependentTaskScenarioNumbers": [0],
         "ActsPairDatas": [{"ActType": 7, "Id": "odd"}, {"ActType": 1, "Id": "A2"}]}]},
      {"roomName": "b", "roomBackgroundKey": "Room-Kitchen", "startScenarioId": "R2_Intro", "finishScenarioId": "R2_Outro",
       "rewards": )" + coins + R"(, "taskScenarioModels": [
        {"Cost": 1, "IconKey": "R2_Pot_Restored", "ActsPairDatas": [{"ActType": 1, "Id": "B0"}]}]},
      {"roomName": "c", "roomBackgroundKey": "Room-Bedroom", "startScenarioId": "R3_Intro", "finishScenarioId": "R3_Outro",
       "rewards": )" + coins + R"(, "taskScenarioModels": [
        {"Cost": 1, "IconKey": "R2_Pot_Restored", "ActsPairDatas": [{"ActType": 1, "Id": "B0"}]}]}]})");
  }
  // Initializes on each access, so a test can prepare the player's data before any menu exists.
  foundation::DataManager& Data() {
    auto& data = *MainContainer::DataManager();
    data.Initialize();
    return data;
  }
  // The main menu with the active room set up.
  void OpenMenu() {
    h.world().scenes().LoadScene("MainMenu");
    h.Frames(3);
    ASSERT_NE(Rooms(), nullptr);
    // Long enough for the room check to end when the intro is already seen or has no steps, as in
    // this fixture's empty scenario catalogue. Tests that need the check still running load the
    // scene themselves and stop after three frames.
    h.RunFor(1.5);
  }
  home::GameTaskScenarioManager* Rooms() { return MainMenuContainer::GameTaskScenarioManager().get(); }
  home::TaskPlayer* Items() { return MainMenuContainer::TaskPlayer().Get(); }
  // Collects the buttons from the page's children in sibling order, which the exact comparisons of
  // ButtonSteps rely on. The list is empty when the menu has no scenario player.
  std::vector<home::TaskScenarioButtonHandler*> Buttons() {
    std::vector<home::TaskScenarioButtonHandler*> found;
    auto* player = MainMenuContainer::GameTaskScenarioPlayer().Get();
    if (!player) return found;
    for (const auto& child : player->GetTaskScenarioButtons()->gameObject().children())
      if (auto* b = child->GetComponent<home::TaskScenarioButtonHandler>(); b) found.push_back(b);
    return found;
  }
  std::vector<int> ButtonSteps() {
    std::vector<int> steps;
    for (auto* b : Buttons()) steps.push_back(b->Step());
    return steps;
  }
  // Null when the step is not on offer, because it is already paid or still waits for another
  // step.
  home::TaskScenarioButtonHandler* ButtonFor(int step) {
    for (auto* b : Buttons())
      if (b->Step() == step) return b;
    return nullptr;
  }
  // Invokes the click handlers directly, so nothing that would cover the button on screen can stop
  // the press. The step must be on offer, since ButtonFor's result is used unchecked.
  void Press(int step) { ButtonFor(step)->button->onClick.Invoke(); }
  // An empty result means either that the item is not shown or that it has no texture. The menu
  // must be open, because Items() is used unchecked.
  std::string ItemPicture(const std::string& id) {
    home::TaskItemHandler* item = Items()->Item(id);
    return item && item->GetRawImage()->texture ? item->GetRawImage()->texture->key : "";
  }
  // Marks the intros of rooms up to `room` as played, so that none plays here.
  void IntrosSeen(int room) {
    // Replaces the whole list: room 0 gives one true flag, room 2 gives three.
    Data().SetTaskScenarioIntroScenarios(std::vector<bool>(static_cast<size_t>(room) + 1, true));
  }

  CommitLog* commitLog = nullptr;
};

// The room's check holds the popup queue while it runs; a player who leaves the menu before it ends
// (here during the first intro's fade) must still see the next scene's popups.
TEST_F(StoryRoomTest, LeavingTheMenuDuringTheRoomCheckHoldsNoLaterPopup) {
  // IntrosSeen is left out on purpose: the unseen intro is what keeps the room check running
  // beyond these three frames.
  h.world().scenes().LoadScene("MainMenu");
  h.Frames(3);
  ASSERT_NE(Rooms(), nullptr);
  ASSERT_TRUE(Rooms()->IsChecking()) << "the first intro is on its way";
  h.world().scenes().LoadScene("TestBoot");
  h.Frames(3);
  MainContainer::PopupManager()->ShowPopup("TextPopup");
  h.Frames(5);
  EXPECT_NE(MainContainer::PopupManager()->GetAtivePopup(), nullptr);
}

// A restart (a log-out) replaces the menu's services at once and the menu's page only with the next
// scene: the check it leaves behind neither reaches the gone manager nor marks the intro as seen.
TEST_F(StoryRoomTest, ARestartDuringTheFirstIntroLeavesItUnseen) {
  h.world().scenes().LoadScene("MainMenu");
  h.Frames(3);
  ASSERT_NE(Rooms(), nullptr);
  ASSERT_TRUE(Rooms()->IsChecking()) << "the first intro is on its way";
  MainMenuContainer::Reset();
  // Twice the time OpenMenu allows, so the abandoned check has every chance to finish and write
  // its mark.
  h.RunFor(3);
  const std::vector<bool> seen = Data().TaskScenarioIntroScenarios();
  // Counts true flags instead of comparing lists, so an empty list and a list of false flags both
  // mean unseen.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 0);
}

// The popup queue keeps the first condition under a name: the room check of a later main menu must
// hold it as the first menu's did.
TEST_F(StoryRoomTest, TheRoomCheckOfALaterMenuHoldsThePopupsToo) {
  // With the intro seen, the first menu's check can run without a scenario. Its visit matters
  // because it puts the first condition into the popup queue, which the later menu has to cope
  // with.
  IntrosSeen(0);
  h.world().scenes().LoadScene("MainMenu");
  h.Frames(3);
  h.world().scenes().LoadScene("TestBoot");
  h.Frames(3);
  // Makes the intro unseen again, so that the second menu's check is still under way when the
  // popup is requested.
  Data().SetTaskScenarioIntroScenarios({false});
  h.world().scenes().LoadScene("MainMenu");
  h.Frames(3);
  ASSERT_TRUE(Rooms()->IsChecking()) << "the first intro is on its way";
  MainContainer::PopupManager()->ShowPopup("TextPopup");
  h.Frames(3);
  EXPECT_EQ(MainContainer::PopupManager()->GetAtivePopup(), nullptr);
}

// One star pays step 0 exactly (cost 1) but not step 1 (cost 2), so only the first button shows
// its effect. Step 2 is hidden until step 0 is paid; after that the offer changes from steps 0 and
// 1 to steps 1 and 2.
TEST_F(StoryRoomTest, ATaskDependingOnAnotherIsOfferedOnceThatOneIsPaid) {
  IntrosSeen(0);
  Data().SetPlayerStar(1);
  OpenMenu();
  EXPECT_EQ(ButtonSteps(), (std::vector<int>{0, 1}));
  EXPECT_EQ(ItemPicture("A0"), "R1_Rug_Broken");
  EXPECT_TRUE(ButtonFor(0)->effect->activeSelf()) << "exactly the cost is enough";
  EXPECT_FALSE(ButtonFor(1)->effect->activeSelf());
  Press(0);
  h.RunFor(2);
  EXPECT_EQ(Data().PlayerStar(), 0);
  // The saved value is the number of stars paid for the step, here its cost of 1, and not just a
  // done flag; the story reset refunds these amounts.
  EXPECT_EQ(Data().GetPlayerTaskScenarioData(0, 0), 1);
  EXPECT_EQ(ItemPicture("A0"), "R1_Rug_Restored");
  EXPECT_EQ(ButtonSteps(), (std::vector<int>{1, 2}));
  EXPECT_EQ(Rooms()->GetActiveRoomDoneTaskCount(), 1);
  EXPECT_EQ(Rooms()->GetActiveRoomAllTaskCount(), 3);
  EXPECT_FALSE(MainMenuContainer::MainMenuManager()->HasMenuLock());
  EXPECT_EQ(gameAnalytics->Count("Scn_CompleteTask_0"), 1);
}

// Step 1 costs 2 and the player has 1 star. The popup's name is searched for the key, not compared
// with it, so anything added to the instance's name does no harm.
TEST_F(StoryRoomTest, TooFewStarsOpenTheStarPopupAndChangeNothing) {
  IntrosSeen(0);
  Data().SetPlayerStar(1);
  OpenMenu();
  Press(1);
  h.RunFor(1);
  EXPECT_EQ(Data().PlayerStar(), 1);
  EXPECT_EQ(Data().GetPlayerTaskScenarioData(0, 1), 0);
  ASSERT_NE(MainContainer::PopupManager()->GetAtivePopup(), nullptr);
  EXPECT_NE(MainContainer::PopupManager()->GetAtivePopup()->name.find("NeedMoreStarPopup"),
            std::string::npos);
}

TEST_F(StoryRoomTest, OneTaskPlaysAtATimeWhateverIsTapped) {
  IntrosSeen(0);
  // Ten stars would cover all three tasks, which cost 4 together, so a shortage cannot be what
  // stops the extra presses. One payment leaves 9; charging step 0 twice would leave 8, and paying
  // step 1 as well would leave 7.
  Data().SetPlayerStar(10);
  OpenMenu();
  // A double tap on one button, then a tap on the other, all before the first tap's sound has started.
  Press(0);
  Press(0);
  Press(1);
  h.RunFor(0.1);
  // Pressed again 0.1 s later, when the first task is under way but its cross-fade of 0.2 s cannot
  // have ended.
  Press(1);
  h.RunFor(3);
  EXPECT_EQ(Data().PlayerStar(), 9);
  EXPECT_EQ(Data().GetPlayerTaskScenarioData(0, 0), 1);
  EXPECT_EQ(Data().GetPlayerTaskScenarioData(0, 1), 0);
  EXPECT_EQ(ButtonSteps(), (std::vector<int>{1, 2}));
}

TEST_F(StoryRoomTest, AnActOfAnotherTypeIsSkippedAndTheTaskStillEnds) {
  IntrosSeen(0);
  Data().SetPlayerStar(10);
  // Step 2 depends on step 0, so step 0 is saved as paid to have step 2's button there as soon as
  // the menu opens.
  Data().SetPlayerTaskScenarioData(0, 0, 1);
  OpenMenu();
  // The capture has to exist before the press, since the skipped act is logged while the task
  // plays.
  engine::LogCapture log;
  Press(2);
  h.RunFor(3);
  EXPECT_TRUE(log.Contains("an act of type 7 is skipped"));
  EXPECT_EQ(ItemPicture("A2"), "R1_Lamp_Restored") << "the acts after it still play";
  EXPECT_FALSE(MainMenuContainer::MainMenuManager()->HasMenuLock());
  EXPECT_FALSE(Rooms()->IsTaskPlaying());
}

TEST_F(StoryRoomTest, TheLastTaskFinishesTheRoomPaysItInOneCommitAndTheNextRoomOpens) {
  IntrosSeen(0);
  // Starts in the room with a single task. IntrosSeen(0) covers room 0 alone, so opening the menu
  // also runs this room's intro, which has no steps in the catalogue and still has to be marked as
  // played.
  Data().SetActiveScenarioRoomNumber(1);
  Data().SetPlayerStar(1);
  const int coins = Data().PlayerCoin();
  OpenMenu();
  ASSERT_EQ(Rooms()->ActiveRoom(), 1);
  EXPECT_EQ(Data().TaskScenarioIntroScenarios().at(1), true) << "the room's intro has played";
  Press(0);
  h.RunFor(2);
  EXPECT_EQ(Data().PlayerCoin(), coins + 200);
  EXPECT_TRUE(Data().TaskScenarioOutroScenarios().at(1));
  EXPECT_EQ(Data().ActiveScenarioRoomNumber(), 2);
  EXPECT_EQ(gameAnalytics->Count("Scn_Finish1"), 1);
  EXPECT_EQ(firebase->Count("Scn_Finish1"), 1);
  EXPECT_EQ(gameAnalytics->Count("Scn_CompleteTask_2"), 1);
  // The outro flag and the coins were committed together.
  bool together = false;
  // Each commit is the list of keys written together. Coins in one commit and the outro flag in
  // another leave `together` false, because the game could be killed between the two and lose the
  // reward or pay it twice.
  for (const auto& keys : commitLog->commits) {
    bool coin = false, outro = false;
    for (const auto& key : keys) {
      coin = coin || key == "PlayerCoin";
      outro = outro || key.find("Outro") != std::string::npos;
    }
    together = together || (coin && outro);
  }
  EXPECT_TRUE(together);
  ASSERT_NE(MainContainer::PopupManager()->GetAtivePopup(), nullptr);
  EXPECT_NE(MainContainer::PopupManager()->GetAtivePopup()->name.find("ClaimReward"), std::string::npos);
}

// The star is spent and the step saved before the acts play. The second menu takes both the
// picture and the buttons from that saved step, so the interrupted fade costs the player nothing:
// 5 stars become 4 and the rug is shown restored.
TEST_F(StoryRoomTest, AGameKilledDuringATasksActsShowsItDoneNextTime) {
  IntrosSeen(0);
  Data().SetPlayerStar(5);
  OpenMenu();
  Press(0);
  h.RunFor(0.3);  // paid; the item is fading
  // The next visit: a new main menu, as after a restart.
  h.world().scenes().LoadScene("MainMenu");
  h.RunFor(1);
  EXPECT_EQ(Data().PlayerStar(), 4);
  EXPECT_EQ(ItemPicture("A0"), "R1_Rug_Restored");
  EXPECT_EQ(ButtonSteps(), (std::vector<int>{1, 2}));
}

TEST_F(StoryRoomTest, TheStoryResetRefundsOnceInOneCommit) {
  // Written again with the reset switched on, before any manager has been created to read it.
  WriteRooms(true);
  Data().SetActiveScenarioRoomNumber(2);
  IntrosSeen(2);
  Data().SetTaskScenarioOutroScenarios({true, true, false});
  // The amounts are far above the catalogue's costs, so the test shows which of the two is
  // refunded. Saved amounts give 3 + 15 + 15 + 10 = 43 stars, whereas the catalogue's costs of 1,
  // 2 and 1 would give 7.
  Data().SetPlayerTaskScenarioData(0, 0, 15);
  Data().SetPlayerTaskScenarioData(0, 1, 15);
  Data().SetPlayerTaskScenarioData(1, 0, 10);
  Data().SetPlayerStar(3);
  // Taken after the preparation, because the setters above may commit too; from here on Init alone
  // may add to the log, and by one commit.
  const size_t before = commitLog->commits.size();
  home::GameTaskScenarioManager first;
  first.Init();
  EXPECT_EQ(Data().PlayerStar(), 43);
  EXPECT_EQ(Data().ActiveScenarioRoomNumber(), 0);
  EXPECT_EQ(first.ActiveRoom(), 0);
  for (bool flag : Data().TaskScenarioIntroScenarios()) EXPECT_FALSE(flag);
  for (bool flag : Data().TaskScenarioOutroScenarios()) EXPECT_FALSE(flag);
  EXPECT_EQ(Data().GetPlayerTaskScenarioData(0, 1), 0);
  EXPECT_EQ(commitLog->commits.size(), before + 1) << "a kill could split the reset";
  home::GameTaskScenarioManager again;
  again.Init();
  EXPECT_EQ(Data().PlayerStar(), 43) << "the same version resets once";
  // The version is what allows another reset. One star is saved as paid beforehand, so that this
  // refund can be seen: 43 + 1 = 44.
  platform::AppInfo::Set("2.0.1", "test.package");
  Data().SetPlayerTaskScenarioData(0, 0, 1);
  home::GameTaskScenarioManager next;
  next.Init();
  EXPECT_EQ(Data().PlayerStar(), 44) << "a new version resets again";
}

// Both coordinates scale by the screen height over 1920, and the width has no part in it. At 2400
// the factor is 1.25, which takes 540 to 675 and 960 to 1200. At 720 by 1600 it is 0.8333, so -100
// becomes -83.33; scaling by width would have given -66.67.
TEST(TaskScenarioButtonPlacementTest, ReferencePointsFollowTheScreenHeight) {
  struct Case {
    engine::Vec2 point;
    float w, h;
    engine::Vec2 expected;
  };
  const Case cases[] = {{{540, 960}, 1080, 2400, {675, 1200}},
                        {{540, 960}, 1080, 1920, {540, 960}},
                        {{-100, 50}, 720, 1600, {-83.3333f, 41.6667f}}};
  for (const Case& c : cases) {
    const engine::Vec2 p = home::TaskScenarioButtonHandler::ButtonPosition(c.point, c.w, c.h);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3);
  }
}

TEST_F(StoryRoomTest, ItemsDrawInSortOrderAndRestoreOnceOverTheirProgressDuration) {
  IntrosSeen(0);
  OpenMenu();
  auto items = MainMenuContainer::GameTaskManager();
  // Shown out of order on purpose: drawing by order of arrival would put S5 at the back, while the
  // sort orders 1, 3 and 5 require S1, S3, S5.
  for (const char* id : {"S5", "S1", "S3"}) engine::Spawn(items->ShowInCompletedTask(id, 0));
  h.Frames(2);
  auto index = [&](const char* id) { return Items()->Item(id)->gameObject().transform().GetSiblingIndex(); };
  EXPECT_LT(index("S1"), index("S3"));
  EXPECT_LT(index("S3"), index("S5"));
  EXPECT_EQ(Items()->Item("S1")->GetCanvasGroup()->alpha, 1) << "duration 0 shows at once";
  // S3 has no picture for its unrestored state, so it shows the catalogue's default texture.
  EXPECT_EQ(ItemPicture("S3"), "Transparent");
  EXPECT_TRUE(items->IsShownInComplete("S3"));

  bool first = false, second = false;
  // The manager and the flag are parameters, not captures, because a coroutine keeps its
  // parameters in its own frame. Both are references here, so they must outlive the task.
  auto complete = [](home::GameTaskManager& m, bool& flag) -> engine::Task<> {
    co_await m.CompleteTask("S3");
    flag = true;
  };
  engine::Spawn(complete(*items, first));
  h.Frames(1);
  // The first restoration has run for one frame only. The second call must return without waiting
  // for it or starting another fade, so its flag is set within a frame while the first stays
  // false.
  engine::Spawn(complete(*items, second));
  h.Frames(1);
  EXPECT_TRUE(second) << "a second restoration ends at once";
  h.RunFor(1.5);
  EXPECT_EQ(ItemPicture("S3"), "R1_Rug_Restored");
  EXPECT_FALSE(first);
  // Brings the total to about 2.4 s, just short of the 2.5 s that the fade and the pause take
  // together; the next 0.2 s crosses that limit.
  h.RunFor(0.9);
  EXPECT_FALSE(first);
  h.RunFor(0.2);
  EXPECT_TRUE(first) << "the cross-fade of 2 s and the 0.5 s after it";
}

}  // namespace
}  // namespace story_test

namespace story_test {
namespace {

// Reads a catalogue from the game's asset folder, not from a fixture's temporary one. A missing or
// malformed file makes the parser throw, which fails the calling test.
template <class T>
T ReadShipped(const std::string& key) {
  std::ifstream file(std::string(KASHI_ASSET_DIR) + "/config/" + key + ".json");
  return nlohmann::json::parse(file).get<T>();
}

TEST(RoomCatalogueTest, TheShippedStoryIsWholeAndEveryPictureItNamesExists) {
  const auto rooms = ReadShipped<foundation::GameTaskScenarioRepo>("GameTaskScenarioRepo");
  const auto scenarios = ReadShipped<home::GameScenarioRepo>("ScenarioRepo");
  const auto items = ReadShipped<home::GameTaskRepo>("GameTaskRepo");
  const auto characters = ReadShipped<home::CharacterRepo>("CharacterRepo");
  const auto backgrounds = ReadShipped<home::BackgroundRepo>("BackgroundRepo");
  EXPECT_EQ(home::CheckRoomCatalogue(rooms, scenarios, items), std::vector<std::string>{});
  // Fatal, because the first room is indexed further down.
  ASSERT_GE(rooms.TaskScenarioConfigs.size(), 3u);
  std::vector<std::string> pictures{items.defaultTaskTextureKey};
  int cheapest = 99;
  for (const auto& room : rooms.TaskScenarioConfigs) {
    pictures.push_back(room.roomBackgroundKey);
    EXPECT_GE(room.taskScenarioModels.size(), 4u);
    EXPECT_LE(room.taskScenarioModels.size(), 6u);
    for (const auto& task : room.taskScenarioModels) {
      pictures.push_back(task.IconKey);
      EXPECT_GE(task.Cost, 1);
      EXPECT_LE(task.Cost, 3);
    }
  }
  // Only the first room counts here, since a new player has nothing but the starting stars to
  // spend there.
  for (const auto& task : rooms.TaskScenarioConfigs[0].taskScenarioModels)
    cheapest = std::min(cheapest, task.Cost);
  EXPECT_LE(cheapest, 2) << "a first-run player's two stars pay the first room's cheapest task";
  for (const auto& [id, item] : items.TaskConfigs)
    pictures.insert(pictures.end(), {item.InCompleteStateKey, item.CompleteStateKey});
  EXPECT_TRUE(
      characters.CharacterKeyCollection.count({home::Character::None, home::CharacterExpression::Idle}));
  for (const auto& [id, scenario] : scenarios.ScenarioStepCollection) {
    EXPECT_FALSE(scenario.ScenarioSteps.empty()) << id;
    for (const auto& step : scenario.ScenarioSteps) {
      // Only Speak steps are sure to carry the data dereferenced below, so other types are passed
      // over first.
      if (step.stepType != home::GameScenarioStepConfig::GameScenarioStepType::Speak) continue;
      const auto& speak = *step.speakStep;
      EXPECT_TRUE(backgrounds.BackgroundTypeKeyCollection.count(speak.ScenarioThemeData->BackgroundType))
          << id;
      for (auto side : {home::CharacterScenarioPosition::Right, home::CharacterScenarioPosition::Left}) {
        auto it = speak.CharacterScenarioPositionCollection.find(side);
        // A side the step does not mention is looked up with a default speaker, so the character
        // catalogue needs an entry for that pair as well.
        const home::SpeakerData speaker =
            it == speak.CharacterScenarioPositionCollection.end() ? home::SpeakerData{} : it->second;
        EXPECT_TRUE(characters.CharacterKeyCollection.count({speaker.Character, speaker.CharacterExpression}))
            << id;
      }
    }
  }
  for (const auto& [pair, key] : characters.CharacterKeyCollection) pictures.push_back(key);
  for (const auto& [type, key] : backgrounds.BackgroundTypeKeyCollection) pictures.push_back(key);
  // Textures are looked for in the generated asset folder, so they have to be built before this
  // test runs. An empty key fails too, as it asks for a file called just ".png"; shipped items
  // therefore need both pictures.
  for (const std::string& key : pictures)
    EXPECT_TRUE(std::filesystem::exists(std::string(KASHI_GENERATED_ASSET_DIR) + "/textures/" + key + ".png"))
        << key;
}

TEST(RoomCatalogueTest, EachFaultIsReportedWithItsRoomAndStep) {
  home::GameScenarioRepo scenarios;
  // Indexing the map is enough to create an empty entry. The checker must find these ids, so that
  // the rooms' start and finish scenarios raise no reports of their own.
  scenarios.ScenarioStepCollection["In"];
  scenarios.ScenarioStepCollection["Out"];
  home::GameTaskRepo items;
  items.TaskConfigs["i"];
  auto task = [](int cost, std::vector<int> deps, foundation::TaskScenarioKeyPairData act) {
    foundation::GameTaskScenarioModel m;
    m.Cost = cost;
    m.dependentTaskScenarioNumbers = std::move(deps);
    m.ActsPairDatas = {act};
    return m;
  };
  using Act = foundation::StoryProgressionActType;
  struct Case {
    foundation::GameTaskScenarioModel model;
    const char* expected;
  };
  // Each model has a single fault and is otherwise valid, because the whole list of reports is
  // compared with one message. Steps count from 0, so in a room of two steps a dependency on step
  // 5 points outside.
  const Case cases[] = {
      {task(0, {}, {Act::Task, "i"}), "room 0 step 1: cost 0 is below 1"},
      {task(1, {5}, {Act::Task, "i"}), "room 0 step 1: depends on step 5 outside the room"},
      {task(1, {}, {static_cast<Act>(4), "i"}), "room 0 step 1: act type 4 is neither Scenario nor Task"},
      {task(1, {}, {Act::Scenario, "Missing"}), "room 0 step 1: no scenario \"Missing\""},
      {task(1, {}, {Act::Task, "gone"}), "room 0 step 1: no decoration item \"gone\""},
  };
  for (const Case& c : cases) {
    foundation::GameTaskScenarioRepo rooms;
    rooms.TaskScenarioConfigs.resize(1);
    auto& room = rooms.TaskScenarioConfigs[0];
    room.startScenarioId = "In";
    room.finishScenarioId = "Out";
    // A sound task comes first, so the faulty one is step 1 and a checker that always reported
    // step 0 would be caught.
    room.taskScenarioModels = {task(1, {}, {Act::Task, "i"}), c.model};
    EXPECT_EQ(home::CheckRoomCatalogue(rooms, scenarios, items), std::vector<std::string>{c.expected});
  }
  foundation::GameTaskScenarioRepo cycle;
  cycle.TaskScenarioConfigs.resize(1);
  cycle.TaskScenarioConfigs[0].startScenarioId = "In";
  cycle.TaskScenarioConfigs[0].finishScenarioId = "Out";
  // Each task waits for the other, so neither could ever be offered. Both dependencies lie inside
  // the room and both costs are valid, which leaves the loop as the only thing to report.
  cycle.TaskScenarioConfigs[0].taskScenarioModels = {task(1, {1}, {Act::Task, "i"}),
                                                     task(1, {0}, {Act::Task, "i"})};
  EXPECT_FALSE(home::CheckRoomCatalogue(cycle, scenarios, items).empty());
  EXPECT_NE(home::CheckRoomCatalogue(cycle, scenarios, items).front().find("cycle"), std::string::npos);
}

}  // namespace
}  // namespace story_test
