// The event popup's main tab (the next event level, its pomegranates, the ranking and play) and its
// results tab (the final ranking the server publishes).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core_game/level_modes/yalda_level_generator.h"
#include "core_game/model/level_repo.h"
#include "foundation/utils/localization_utils.h"
#include "home/play_entry/need_more_heart_popup_handler.h"
#include "live_ops/yalda/yalda_leaderboard_tab.h"
#include "live_ops/yalda/yalda_main_popup.h"
#include "live_ops/yalda/yalda_result_popup.h"
#include "live_ops/yalda/yalda_token_generator.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "yalda_entry_fixture.h"

using namespace live_ops_test;
using live_ops::YaldaEventContainer;
using live_ops::YaldaEventPopup;
using live_ops::YaldaMainPopup;
using live_ops::YaldaResultPopup;

namespace {

// Expected texts built from numbers go through the same digit conversion as the tab's own, so a
// score from the configuration or a level index compares equal: "12" becomes "۱۲".
std::string Persian(const std::string& text) {
  return foundation::LocalizationUtils::ToPersianNumbers(text);
}

// Plays a verified player looking at the main tab. Tests set hearts, level or server state first
// and then open the popup, since they expect the tab to show what held when it opened.
class YaldaMainTabTest : public YaldaEntryTest {
 protected:
  void SetUp() override {
    YaldaEntryTest::SetUp();
    // The popup chooses its tab from this flag. Left unset it would show the verification tab, and
    // the main tab that these tests read would stay hidden.
    foundation::PrefManager::SaveBool(live_ops::YaldaTokenGenerator::AuthenticatedToken(), true);
    Check();
  }
  // The event popup as a tap opens it, once its tab has set itself up.
  YaldaEventPopup* Open(const live_ops::YaldaRemoteDataModel& model = {}) {
    auto* popup = MainContainer::PopupManager()->ShowPopup<YaldaEventPopup>(YaldaEventPopup::PopupKey);
    // Setup is what picks the tab from the model, so showing the popup alone is not enough. The
    // default model leads a verified player to the main tab.
    popup->Setup(model);
    h.Frames(2);
    return popup;
  }
  YaldaMainPopup* OpenMain() {
    // The pointer belongs to the popup just opened. A test that closes the popup has to call this
    // again and take the new pointer.
    YaldaMainPopup* main = Open()->mainPopup.Get();
    // The loader goes off when the tab's questions to the server have been answered or have
    // failed. Before that the play button and the texts may not be in their final state.
    EXPECT_TRUE(RunUntil([&] { return !main->miniLoading->activeSelf(); })) << "the tab sets itself up";
    return main;
  }
  bool PlayOn(YaldaMainPopup* main) { return main->startLevelButton->interactable; }
  // Adds up both analytics sinks, so 0 proves that neither was told of a start. One proper start
  // counts as 2 here, which is why the double tap test asks each sink by itself.
  int Starts(const std::string& name) { return gameAnalytics->Count(name) + firebase->Count(name); }
  int LevelsOfTheEvent() {
    return static_cast<int>(h.world().assets().Load<core_game::LevelRepo>("YaldaLevelRepo")->levels.size());
  }
  // Gives a zero-based index, the form SetYaldaLevel takes, or -1 when no level has the tag.
  // Callers must rule out -1 before using it as a level.
  int FirstLevelTagged(core_game::LevelTag tag) {
    const auto& levels = h.world().assets().Load<core_game::LevelRepo>("YaldaLevelRepo")->levels;
    for (size_t i = 0; i < levels.size(); ++i)
      if (levels[i].levelTag == tag) return static_cast<int>(i);
    return -1;
  }
  // Waits until no popup is active, so that a popup opened next is not mixed up with one still
  // playing its exit.
  void CloseShown() {
    CloseActive();
    EXPECT_TRUE(RunUntil([&] { return ActivePopup() == nullptr; }, 3));
  }
  bool InTheEventsMode() {
    // The cast gives null for another mode's generator and also when no generator is set, so both
    // read as not being in the event's mode.
    return std::dynamic_pointer_cast<core_game::YaldaLevelGenerator>(
               MainContainer::CurrentLevelGenerator()) != nullptr;
  }
};

TEST_F(YaldaMainTabTest, TheFirstLevelNamesItselfAndADoubleTapOnPlayStartsItOnceInTheEventsMode) {
  // Hearts are needed for a start: with none, the same tap offers hearts instead of loading the
  // level.
  MainContainer::DataManager()->SetPlayerHeart(5);
  YaldaMainPopup* main = OpenMain();
  EXPECT_EQ(main->startLevelButtonTitle->text, "مرحله   ۱");
  EXPECT_EQ(main->levelCurrency->text, Persian(std::to_string(config->NormalLevelScore)) + " انار ");
  EXPECT_EQ(main->referralTitle->text, "دوستانت رو دعوت کن \n۳۰  انار هدیه بگیر ");
  EXPECT_TRUE(PlayOn(main)) << "the event accepts scores";
  EXPECT_TRUE(main->openReferralButton->gameObject().activeSelf()) << "the referral popup is in the build";

  // Both calls come in the same frame, before the scene can change, so whatever blocks the second
  // start has to take effect inside the first call.
  main->startLevelButton->onClick.Invoke();
  main->startLevelButton->onClick.Invoke();
  EXPECT_TRUE(InTheEventsMode());
  // The event name carries the zero-based level, 0, while the caption above shows the same level
  // as ۱.
  EXPECT_EQ(gameAnalytics->Count("yld_Lvl_Start_0"), 1);
  EXPECT_EQ(firebase->Count("yld_Lvl_Start_0"), 1);
  EXPECT_TRUE(RunUntil([&] { return h.world().scenes().GetActiveScene()->name() == "CoreGame"; }));
}

TEST_F(YaldaMainTabTest, TheReferralButtonClosesThePopupAndQueuesTheReferralPopup) {
  YaldaMainPopup* main = OpenMain();
  main->openReferralButton->onClick.Invoke();
  // Queued means that the referral popup comes up only when the event popup has left, so by the
  // time it is active no event popup may be alive.
  EXPECT_TRUE(RunUntil([&] { return ActivePopupName() == "ReferralPopUp"; }, 5));
  EXPECT_EQ(Alive("YaldaEventPopup"), 0);
}

TEST_F(YaldaMainTabTest, PlayTappedWhileThePopupClosesStartsNothing) {
  MainContainer::DataManager()->SetPlayerHeart(5);
  YaldaMainPopup* main = OpenMain();
  // These are injected taps, not direct onClick calls, so the test also covers whether input still
  // reaches the play button while the popup is on its way out.
  engine::testkit::Tap(h, *main->closeButton.Get());
  engine::testkit::Tap(h, *main->startLevelButton.Get());
  h.Frames(40);
  EXPECT_EQ(Starts("yld_Lvl_Start_0"), 0);
  EXPECT_FALSE(InTheEventsMode());
  EXPECT_EQ(Alive("YaldaEventPopup"), 0);
}

TEST_F(YaldaMainTabTest, ALevelsPomegranatesFollowItsTagAndOnceEveryLevelIsPlayedPlayStartsNothing) {
  const int hard = FirstLevelTagged(core_game::LevelTag::hard);
  ASSERT_GE(hard, 0);
  // The level is set before the tab opens because both the reward and the caption are derived from
  // it. The caption adds one: index 4 would read as level 5.
  MainContainer::DataManager()->SetYaldaLevel(hard);
  YaldaMainPopup* main = OpenMain();
  EXPECT_EQ(main->levelCurrency->text, Persian(std::to_string(config->HardLevelScore)) + " انار ");
  EXPECT_EQ(main->startLevelButtonTitle->text, Persian("مرحله   " + std::to_string(hard + 1)));
  CloseShown();

  // Indexes run from 0 to the count less one, so the count itself is the first level that does not
  // exist. With 3 levels, 3 means that all are played.
  MainContainer::DataManager()->SetYaldaLevel(LevelsOfTheEvent());
  main = OpenMain();
  EXPECT_EQ(main->startLevelButtonTitle->text, YaldaMainPopup::AllLevelsPlayedCaption);
  EXPECT_EQ(main->levelCurrency->text, "");
  main->startLevelButton->onClick.Invoke();
  h.Frames(10);
  EXPECT_EQ(Starts("yld_Lvl_Start_" + std::to_string(LevelsOfTheEvent())), 0);
  EXPECT_NE(h.world().scenes().GetActiveScene()->name(), "CoreGame");
  EXPECT_TRUE(InTheEventsMode()) << "the tap chooses the mode all the same";
}

TEST_F(YaldaMainTabTest, AfterTheEventsEndPlayIsOffWhileTheRankingStillShows) {
  YaldaMainPopup* main = OpenMain();
  ASSERT_TRUE(PlayOn(main));
  CloseShown();
  // The end lies a minute back while the icon stays on, so the end time alone must switch play
  // off.
  WriteState(R"({"EndTime": )" + std::to_string(UnixNow() - 60) + R"(, "ShouldIconActive": true})");
  main = OpenMain();
  EXPECT_FALSE(PlayOn(main));
  live_ops::YaldaLeaderboardTab* ranking = YaldaEventContainer::Storage().LeaderboardTab.Get();
  ASSERT_NE(ranking, nullptr);
  // The ranking loads separately from the tab's loader, so its single row is waited for and not
  // read at once.
  EXPECT_TRUE(RunUntil([&] { return ranking->ScoreCount() == 1; })) << "the record written while it ran";
}

TEST_F(YaldaMainTabTest, WithoutHeartsPlayOffersHeartsAtTheFrontAndStartsNoLevel) {
  MainContainer::DataManager()->SetPlayerHeart(0);
  YaldaMainPopup* main = OpenMain();
  main->startLevelButton->onClick.Invoke();
  h.Frames(3);
  // Searches by key and not through ActivePopup, because the event popup is still open below the
  // offer.
  engine::GameObject* offer = h.Find(home::NeedMoreHeartPopupHandler::PopupKey);
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->activeInHierarchy()) << "over the event popup at once";
  EXPECT_EQ(Starts("yld_Lvl_Start_0"), 0);
  EXPECT_NE(h.world().scenes().GetActiveScene()->name(), "CoreGame");
}

TEST_F(YaldaMainTabTest, FailingReadsOfTheEventsStateNeverLeaveTheTabWaitingAndLeavePlayOff) {
  // The ranking's reads fail, and so does the last question whether scores count.
  server->AddFault({"POST /v2/storage", std::chrono::milliseconds(0), 500});
  // OpenMain's own wait is half of this test: it passes only if the loader goes off although the
  // storage reads fail. Play must then be off, as nothing confirmed that scores count.
  YaldaMainPopup* main = OpenMain();
  EXPECT_FALSE(PlayOn(main));
}

class YaldaUnreachableServerTest : public YaldaMainTabTest {
 protected:
  // Runs after the devserver has started and before the game's start-up, so even the first login
  // meets the fault. Added in a test body it could come after a login that had succeeded.
  void BeforeTheGameStarts() override {
    server->AddFault({"POST /v2/account/authenticate/device", std::chrono::milliseconds(0), 500});
  }
};

TEST_F(YaldaUnreachableServerTest, AGameServerThatCannotBeReachedClosesTheEventPopup) {
  YaldaEventPopup* popup = Open();
  EXPECT_TRUE(RunUntil([&] { return popup->IsClosing(); }));
  EXPECT_FALSE(popup->mainPopup->miniLoading->activeSelf());
}

class YaldaResultTabTest : public YaldaMainTabTest {
 protected:
  void Publish(const nlohmann::json& data) {
    // Collection and key come from the same configuration the tab uses, so the tab finds what is
    // written here. A second call replaces the earlier results.
    server->WriteSystemObject(config->ResultCollectionName, config->ResultCollectionKey, data.dump());
  }
  static nlohmann::json Entry(const std::string& name, int score) {
    return {{"uniqueId", "public-" + name},
            {"score", score},
            {"playerName", name},
            {"avatarKey", "Avatar-02"},
            {"avatarFrameKey", "Frame-02"}};
  }
  YaldaEventPopup* OpenResults() {
    live_ops::YaldaRemoteDataModel model;
    model.ShouldShowResult = true;
    return Open(model);
  }
  std::vector<std::string> ShownNames(YaldaResultPopup* results) {
    std::vector<std::string> names;
    // A hidden slot becomes "-", which keeps each name at its slot's position: two results in five
    // slots give two names and three dashes.
    for (const auto& slot : results->resultProfiles)
      names.push_back(slot->gameObject().activeSelf() ? slot->userName->text : "-");
    return names;
  }
  // This loader is a popup of its own, unlike the main tab's miniLoading object, so it can outlive
  // the event popup and has to be checked separately.
  bool Waiting() { return Alive("MiniLoadingPopup") > 0; }
};

TEST_F(YaldaResultTabTest, TheResultsFillTheSlotsBestFirstKeepingTiesInTheirStoredOrder) {
  // Stored scores are 40, 90, 40. Best first puts the 90 on top, and the two 40s must keep their
  // stored order, which an unstable sort would not guarantee.
  Publish({{"data", {Entry("سارا", 40), Entry("نیما", 90), Entry("مینا", 40)}}});
  YaldaEventPopup* popup = OpenResults();
  YaldaResultPopup* results = popup->yaldaResultPopup.Get();
  ASSERT_EQ(results->resultProfiles.size(), 5u);
  EXPECT_TRUE(RunUntil([&] { return results->resultProfiles[0]->gameObject().activeSelf() && !Waiting(); }));
  EXPECT_EQ(ShownNames(results), (std::vector<std::string>{"نیما", "سارا", "مینا", "-", "-"}));
  EXPECT_EQ(results->resultProfiles[0]->avatarImage->sprite->key, "Avatar-02");
  EXPECT_FALSE(popup->IsClosing());
}

TEST_F(YaldaResultTabTest, ResultsItCannotShowCloseTheEventPopupAndTheWaitingOne) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"no results object", [] {}},
      {"a failed read",
       [&] {
         server->AddFault({"POST /v2/storage", std::chrono::milliseconds(0), 500});
       }},
      {"a value without a list",
       [&] {
         Publish({{"other", 1}});
       }},
      {"more results than slots",
       [&] {
         // Six entries are one more than the five slots.
         nlohmann::json six = nlohmann::json::array();
         for (int i = 0; i < 6; ++i) six.push_back(Entry("p" + std::to_string(i), i));
         Publish({{"data", six}});
       }},
  };
  // The cases share one server, so their order matters: the missing object comes first, before
  // anything is published, and the later cases overwrite each other's results.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    YaldaEventPopup* popup = OpenResults();
    EXPECT_TRUE(RunUntil([&] { return popup->IsClosing(); }));
    EXPECT_TRUE(RunUntil([&] { return !Waiting() && ActivePopup() == nullptr; }, 5))
        << "nothing left waiting";
    // Without this the failed read would carry over and the later cases would close the popup for
    // the wrong reason.
    server->ClearFaults();
  }
}

TEST_F(YaldaResultTabTest, ClosingTheTabWhileItsReadIsUnderWayLeavesNoLoaderBehind) {
  Publish({{"data", {Entry("سارا", 40)}}});
  devserver::RouteFault slow;
  slow.route = "POST /v2/storage";
  slow.delay = std::chrono::milliseconds(1500);
  server->AddFault(slow);
  YaldaEventPopup* popup = OpenResults();
  // If no loader had come up, finding none at the end would prove nothing.
  ASSERT_TRUE(Waiting());
  h.Frames(30);
  engine::testkit::Tap(h, *popup->yaldaResultPopup->closeButton.Get());
  EXPECT_TRUE(RunUntil([&] { return Alive("YaldaEventPopup") == 0; }, 3));
  EXPECT_TRUE(RunUntil([&] { return !Waiting() && ActivePopup() == nullptr; }, 5))
      << "the loader has no close of its own";
}

}  // namespace
