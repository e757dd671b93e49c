// The seasonal event's home-screen button and the event popup it opens.
#include <gtest/gtest.h>

#include "core_game/end_game/end_game_notifier.h"
#include "core_game/end_game/yalda_observer.h"
#include "core_game/level_modes/yalda_level_generator.h"
#include "foundation/popups/animated_error.h"
#include "live_ops/yalda/yalda_authenticate_popup.h"
#include "live_ops/yalda/yalda_info_popup.h"
#include "live_ops/yalda/yalda_main_popup.h"
#include "live_ops/yalda/yalda_result_popup.h"
#include "live_ops/yalda/yalda_token_generator.h"
#include "platform/engine/ui/button.h"
#include "platform/media/particle_system.h"
#include "yalda_entry_fixture.h"

using namespace live_ops_test;
using live_ops::YaldaEventContainer;
using live_ops::YaldaEventMenuButton;
using live_ops::YaldaEventPopup;
using live_ops::YaldaTokenGenerator;

namespace {

class YaldaMenuButtonTest : public YaldaEntryTest {
 protected:
  // The button once its checks have come to rest on `caption`.
  YaldaEventMenuButton* ButtonShowing(const std::string& caption) {
    // Each call runs the activation check again, which is how tests bring the button up to date
    // after changing the score or the server's state. The bars are made once and reused.
    YaldaEventMenuButton* button = MakeButton();
    EXPECT_NE(button, nullptr);
    // Caption gives "" for a null button, so a button that was not made shows up as a timed-out
    // wait with an empty caption in the message.
    EXPECT_TRUE(RunUntil([&] { return Caption(button) == caption; })) << "caption: " << Caption(button);
    h.Frames(3);
    return button;
  }
  // The one-line notice under the button's notice parent, or "".
  static std::string Notice(YaldaEventMenuButton* button) {
    // The first child with an AnimatedError decides. A missing parent ends the loop before it
    // starts and reads as no notice.
    engine::RectTransform* parent = button->notifParent.Get();
    for (int i = 0; parent && i < parent->childCount(); ++i)
      if (auto* line = parent->GetChild(i)->gameObject().GetComponent<foundation::AnimatedError>())
        return line->errorText ? line->errorText->text : "";
    return "";
  }
  // Closes the popup on screen and waits until its exit animation has taken it away.
  void CloseShown() {
    CloseActive();
    EXPECT_TRUE(RunUntil([&] { return ActivePopup() == nullptr; }, 3));
  }
  // Calls the handler directly, so two taps in a row reach it within one frame.
  static void Tap(YaldaEventMenuButton* button) { button->button->onClick.Invoke(); }
  static void Verify() { foundation::PrefManager::SaveBool(YaldaTokenGenerator::AuthenticatedToken(), true); }
  // Must come before the button is made: the checks open the event popup by themselves on the
  // run's first opening, and a test about taps could not tell that popup from its own.
  static void NotFirstOpening() { YaldaEventContainer::Storage().IsFirstTimeInSession = false; }
  int LeaderboardWrites() {
    // Counts since the server started or its list was cleared, so a test compares with a count
    // taken beforehand. The slashes on both sides keep other routes that merely contain the word
    // out.
    int writes = 0;
    for (const auto& r : server->Requests())
      writes += r.method == "POST" && r.path.find("/leaderboard/") != std::string::npos;
    return writes;
  }
};

TEST_F(YaldaMenuButtonTest, AServerSlowerThanTheRaceLeavesARetryThatShowsItsMessageAndChecksAgain) {
  // The device login answers after 1.2 s: the health check would say yes, too late.
  server->AddFault({"POST /v2/account/authenticate/device", std::chrono::milliseconds(1200)});
  YaldaEventMenuButton* button = ButtonShowing(YaldaEventMenuButton::ConnectionFailedCaption);
  // A failed check must leave the button usable, because the tap is the only retry this test
  // makes.
  EXPECT_TRUE(button->button->interactable);
  EXPECT_EQ(ActivePopup(), nullptr);

  // Cleared before the tap, so the retry meets a server that answers in time and the caption can
  // move on from the failure.
  server->ClearFaults();
  Tap(button);
  // Read with no frame in between, so the lock has to be set inside the tap itself.
  EXPECT_FALSE(button->button->interactable) << "no second check while one is under way";
  EXPECT_TRUE(RunUntil([&] { return Notice(button) != ""; }));
  EXPECT_EQ(Notice(button), YaldaEventMenuButton::ConnectionFailedMessage);
  // The retry's own check finds the server and the event.
  EXPECT_TRUE(RunUntil([&] { return Caption(button) == YaldaEventMenuButton::SoonCaption; }));
}

TEST_F(YaldaMenuButtonTest, ThePlayerAtTheMinimumLevelEntersAndOneLevelBelowIsToldTheGate) {
  NotFirstOpening();
  {
    YaldaEventMenuButton* button = ButtonShowing(YaldaEventMenuButton::SoonCaption);
    EXPECT_EQ(ActivePopup(), nullptr) << "not the first opening of the run";
    // The score equals MinLevel, set by the fixture, so the gate includes its own value. Two taps
    // in one frame must still leave a single popup alive.
    Tap(button);
    Tap(button);
    EXPECT_TRUE(RunUntil([&] { return ShownEventPopup() != nullptr; }));
    EXPECT_EQ(Alive("YaldaEventPopup"), 1) << "a double tap opens one popup";
    CloseShown();
  }
  // One below the gate: with a minimum of 10, a score of 10 enters and 9 gets the notice. The next
  // ButtonShowing runs the check again, which is when the caption changes.
  MainContainer::DataManager()->SetPlayerScore(config->MinLevel - 1);
  YaldaEventMenuButton* button = ButtonShowing(YaldaEventMenuButton::UnderLevelCaption);
  Tap(button);
  h.Frames(3);
  EXPECT_EQ(Notice(button), config->UnderLevelNotifMessage);
  EXPECT_EQ(ActivePopup(), nullptr);
}

TEST_F(YaldaMenuButtonTest, ThePopupOpensByItselfOnceARunAndAgainAtTheFrontAfterEveryEventLevel) {
  YaldaEventMenuButton* button = ButtonShowing(YaldaEventMenuButton::SoonCaption);
  EXPECT_TRUE(RunUntil([&] { return ShownEventPopup() != nullptr; })) << "the run's first opening";
  // The flag is used up by the opening itself, which is what keeps the second check below from
  // opening the popup again.
  EXPECT_FALSE(YaldaEventContainer::Storage().IsFirstTimeInSession);
  CloseShown();
  ButtonShowing(YaldaEventMenuButton::SoonCaption);
  // The popup would need some frames to appear, so looking straight after the caption settled
  // could miss a wrong opening.
  h.Frames(30);
  EXPECT_EQ(ActivePopup(), nullptr) << "once a run";

  // Back from an event level, with another popup on screen: the event popup comes over it at once.
  MainContainer::CurrentLevelGenerator() = std::make_shared<core_game::YaldaLevelGenerator>();
  // An unrelated popup on screen separates the two ways of opening: a queued event popup would
  // wait for it to close, while the expected one is active over it.
  MainContainer::PopupManager()->ShowPopup("Fixture-Popup");
  h.Frames(3);
  ASSERT_EQ(ActivePopupName(), "Fixture-Popup");
  (void)button;
  ButtonShowing(YaldaEventMenuButton::SoonCaption);
  EXPECT_TRUE(RunUntil([&] { return Alive("YaldaEventPopup") == 1; }));
  // Looked up by name because two popups are open at this point.
  engine::GameObject* popup = h.Find("YaldaEventPopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->activeInHierarchy()) << "shown over the other popup";
}

TEST_F(YaldaMenuButtonTest, AnIconTheServerTurnsOffHidesTheButtonWhileTheRecordIsStillWritten) {
  // The end is a day away, 86,400 seconds, so the event still runs and only the icon flag can hide
  // the button.
  WriteState(R"({"EndTime": )" + std::to_string(UnixNow() + 86'400) + R"(, "ShouldIconActive": false})");
  // Taken before the button is made, as its checks are what write the record.
  const int before = LeaderboardWrites();
  // ButtonShowing would not fit here: it waits for a caption, while this button is expected to be
  // hidden.
  YaldaEventMenuButton* button = MakeButton();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(RunUntil([&] { return LeaderboardWrites() > before; })) << "the player's record";
  EXPECT_FALSE(button->gameObject().activeSelf());
  EXPECT_TRUE(RunUntil([&] { return ShownEventPopup() != nullptr; })) << "the first opening still happens";
}

TEST_F(YaldaMenuButtonTest, OnTheDayTheEventStartedTheCaptionCountsDownToTheServersEnd) {
  NotFirstOpening();
  // That is 18,090 seconds. The hours and minutes read 5:1 until fewer than 18,060 are left, which
  // gives the check 30 seconds of slack; the seconds change all the time and are not compared.
  const int64_t end = UnixNow() + 5 * 3600 + 90;
  WriteState(R"({"EndTime": )" + std::to_string(end) + R"(, "ShouldIconActive": true})");
  // The start date is stored in DateTime ticks: those of the Unix epoch plus the seconds since
  // then, converted to ticks. It has to be in place before the button's checks read it.
  foundation::PrefManager::SaveLong(YaldaTokenGenerator::StartDateToken(),
                                    foundation::DateTime::UnixEpochTicks + UnixNow() * kSecond);
  YaldaEventMenuButton* button = MakeButton();
  // Five hours and a minute and a half or a little less, in Persian digits.
  EXPECT_TRUE(RunUntil([&] { return Caption(button).rfind("۵:۱:", 0) == 0; })) << Caption(button);
}

// Opens the popup directly with a chosen model, so its tabs can be tested without waiting for the
// button's checks.
class YaldaEventPopupTest : public YaldaMenuButtonTest {
 protected:
  YaldaEventPopup* Open(const live_ops::YaldaRemoteDataModel& model) {
    auto* popup = MainContainer::PopupManager()->ShowPopup<YaldaEventPopup>(YaldaEventPopup::PopupKey);
    popup->Setup(model);
    h.Frames(3);
    return popup;
  }
  // A missing tab counts as hidden. Only the tab's own flag is read, not whether its parents are
  // active.
  static bool Shown(const engine::Component* tab) { return tab && tab->gameObject().activeSelf(); }
};

TEST_F(YaldaEventPopupTest, TheTabFollowsVerificationAndTheResultsAndTheObserverIsAttached) {
  struct Case {
    const char* what;
    bool verified;
    bool results;
    int shownTab;  // 0 verification, 1 main, 2 results
  } cases[] = {
      {"unverified, even with results out", false, true, 0},
      {"verified, results out", true, true, 2},
      {"verified", true, false, 1},
  };
  Check();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before Open, since Setup picks the tab. Verification comes first: an unverified player
    // gets the verification tab even when results are out.
    foundation::PrefManager::SaveBool(YaldaTokenGenerator::AuthenticatedToken(), c.verified);
    live_ops::YaldaRemoteDataModel model;
    model.ShouldShowResult = c.results;
    YaldaEventPopup* popup = Open(model);
    EXPECT_EQ(Shown(popup->authenticatePopup.Get()), c.shownTab == 0);
    EXPECT_EQ(Shown(popup->mainPopup.Get()), c.shownTab == 1);
    EXPECT_EQ(Shown(popup->yaldaResultPopup.Get()), c.shownTab == 2);
    // Each case opens a popup of its own, so the previous one is given time to leave.
    popup->Close();
    h.Frames(30);
  }
  // The attached observer books a won event level's time left until the server's end.
  MainContainer::EndGameNotifier()->NotifyWin<core_game::YaldaObserver>();
  // The default is 0, so a positive value can come only from the observer, which is still attached
  // after the popups have closed. The event has about three days left, so the booked time is well
  // above zero.
  EXPECT_TRUE(RunUntil(
      [] { return foundation::PrefManager::LoadInt(YaldaTokenGenerator::LastTimeOfBestScore, 0) > 0; }));
}

TEST_F(YaldaEventPopupTest, AnUnverifiedPlayersFirstOpeningPlaysTheConfettiOneEffectAfterAnother) {
  Check();
  YaldaEventPopup* popup = Open({});
  ASSERT_EQ(popup->confettiParticle.size(), 3u);
  auto playing = [&](size_t i) { return popup->confettiParticle[i]->gameObject().activeSelf(); };
  EXPECT_FALSE(playing(0)) << "the start delay first";
  // The effects are told apart by when their objects turn active: as the first comes on the second
  // must still be off, so starting all three together would fail.
  EXPECT_TRUE(RunUntil([&] { return playing(0); }, 3));
  EXPECT_FALSE(playing(1));
  EXPECT_TRUE(RunUntil([&] { return playing(2); }, 3));
  popup->Close();
  h.Frames(30);

  NotFirstOpening();
  popup = Open({});
  // Well past the start delay, so confetti that was merely late would be seen as well.
  h.RunFor(2);
  EXPECT_FALSE(popup->confettiParticle[0]->gameObject().activeSelf()) << "only on the run's first opening";
}

TEST_F(YaldaEventPopupTest, AnAcceptedCodeOpensTheInfoAtTheFrontAndItsCloseShowsTheMainTab) {
  Check();
  YaldaEventPopup* popup = Open({});
  // Makes sure the verification tab is on, so that finding it hidden at the end shows a real
  // change.
  popup->authenticatePopup->gameObject().SetActive(true);
  // Called directly in place of a code accepted by the server. It only brings up the info popup;
  // the main tab follows when that one is closed.
  popup->OnAuthenticationSuccess();
  h.Frames(3);
  auto* info =
      h.Find("YaldaInfoPopup") ? h.Find("YaldaInfoPopup")->GetComponent<live_ops::YaldaInfoPopup>() : nullptr;
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->referralTitle->text, "با هر دعوت ۳۰ انار هدیه بگیر");
  info->closeButton->onClick.Invoke();
  h.Frames(30);
  EXPECT_TRUE(Shown(popup->mainPopup.Get()));
  EXPECT_FALSE(Shown(popup->authenticatePopup.Get()));
}

}  // namespace
