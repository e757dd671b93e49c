/*
 * Checks how the popup manager queues popups, shows them one at a time and recovers when one is
 * closed, destroyed or broken. A request creates its popup hidden and queues it; the pump in the
 * boot scene shows the next one when a frame is stepped, provided nothing is active and no
 * condition holds it. Closing runs OnClose, then any exit animation, then removal, and the object
 * itself goes at the end of a frame. Tests therefore keep popups in Ref handles, which turn empty
 * on destruction, and step two frames between closing one popup and expecting the next.
 */
#include "foundation/popups/popup_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "tests/containers/game_fixture.h"

namespace containers_test {
namespace {

class PopupManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // These templates have no animation keys, so closing one finishes inside the Close call
    // instead of waiting for an animation.
    for (const char* key : {"A", "B", "C"}) RegisterPopup(key);
  }
  GameObject* Request(const std::string& key) { return &popups().ShowPopup(key)->gameObject(); }
  void Close(GameObject* popup) { Spawn(ControllerOf(popup)->CloseSelf()); }
};

TEST_F(PopupManagerTest, TwoRequestsInOneFrameAreShownOneAfterTheOther) {
  Ref<GameObject> a = Request("A");
  Ref<GameObject> b = Request("B");
  EXPECT_FALSE(a->activeSelf()) << "a request waits hidden";
  EXPECT_EQ(popups().GetPopUpManagerQueueCount(), 2);
  // The permission stays true while requests wait; it turns false once a popup is on screen.
  EXPECT_TRUE(popups().CanShowPopup());

  h.Step();
  EXPECT_EQ(popups().GetAtivePopup(), a.Get());
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(popups().GetPopUpManagerQueueCount(), 1);
  EXPECT_FALSE(popups().CanShowPopup());

  Close(a.Get());
  h.Step();  // a goes at the end of this frame; the pump still saw it on screen
  EXPECT_FALSE(a);
  EXPECT_FALSE(b->activeSelf());
  h.Step();
  EXPECT_EQ(popups().GetAtivePopup(), b.Get());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(popups().GetPopUpManagerQueueCount(), 0) << "nothing waits while b is on screen";
  EXPECT_TRUE(popups().HasActivePopup());
}

TEST_F(PopupManagerTest, ATrueConditionHoldsTheQueueButNotAForcedPopup) {
  bool hold = true;
  // A condition that returns true blocks the queue, despite the word "show" in the name. It is
  // asked again as frames pass, so changing the captured flag is enough to release the queue.
  popups().AddShowCondition("Hold", [&] { return hold; });
  popups().AddShowCondition("Hold", [] { return false; });  // ignored: the first condition stays
  Ref<GameObject> a = Request("A");
  h.Frames(3);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(popups().HasActivePopup());

  Ref<GameObject> b = &popups().ShowPopupByForce<foundation::BasePopupController>("B")->gameObject();
  EXPECT_TRUE(b->activeInHierarchy()) << "a forced popup is on screen at once";
  // The forced popup is visible but not yet the active one. It also sits in the queue, ahead of a,
  // and becomes active when the condition lets the queue move.
  h.Frames(2);
  EXPECT_FALSE(a->activeSelf());

  hold = false;
  h.Step();
  EXPECT_EQ(popups().GetAtivePopup(), b.Get()) << "the forced popup went to the front of the queue";
  EXPECT_FALSE(a->activeSelf());

  // The flag is set back to true so that only the removal can let a through; a condition left
  // under this name would still block it.
  hold = true;
  popups().RemoveShowCondition("Hold");
  Close(b.Get());
  h.Frames(2);
  EXPECT_EQ(popups().GetAtivePopup(), a.Get()) << "removing the name removed its only condition";
}

TEST_F(PopupManagerTest, AForcedPopupBecomesActiveWithoutASecondEnterAnimation) {
  RegisterPopup("Jelly", "JellyEnter");
  Ref<GameObject> a = Request("A");
  h.Step();
  Ref<GameObject> forced = &popups().ShowPopupByForce<foundation::BasePopupController>("Jelly")->gameObject();
  // Compared after the animation below, to show that forcing a popup leaves the permission as it
  // was.
  const bool canShowBefore = popups().CanShowPopup();
  h.Step();
  RectTransform& panel = PanelOf(forced.Get());
  EXPECT_LT(panel.localScale.x, 1) << "its enter animation plays as it appears";
  h.RunFor(1.0);
  EXPECT_FALSE(DOTween::IsTweening(&panel));
  EXPECT_FLOAT_EQ(panel.localScale.x, 1);
  EXPECT_EQ(popups().GetAtivePopup(), a.Get());
  EXPECT_EQ(popups().CanShowPopup(), canShowBefore);

  Close(a.Get());
  h.Frames(2);
  ASSERT_EQ(popups().GetAtivePopup(), forced.Get());
  // One more frame gives a replayed enter animation time to show up as a running tween or a scale
  // other than 1.
  h.Step();
  EXPECT_FALSE(DOTween::IsTweening(&panel)) << "no second enter animation";
  EXPECT_FLOAT_EQ(panel.localScale.x, 1);
}

TEST_F(PopupManagerTest, APopupDestroyedWhileItWaitsIsSkippedInItsTurn) {
  Ref<GameObject> a = Request("A");
  h.Step();
  Ref<GameObject> forced = &popups().ShowPopupByForce<foundation::BasePopupController>("B")->gameObject();
  Ref<GameObject> c = Request("C");
  Close(forced.Get());  // not the active popup: RemovePopup leaves it, CloseSelf destroys it
  h.Step();
  EXPECT_FALSE(forced);
  EXPECT_EQ(popups().GetAtivePopup(), a.Get());

  // The queue now holds the destroyed popup, then c. The first frame still sees a, the second
  // takes the dead entry and shows nothing, which leaves a count of 1, and the third shows c.
  Close(a.Get());
  h.Frames(2);
  EXPECT_FALSE(popups().HasActivePopup()) << "the dead popup's turn shows nothing";
  EXPECT_EQ(popups().GetPopUpManagerQueueCount(), 1);
  h.Step();
  EXPECT_EQ(popups().GetAtivePopup(), c.Get());
}

TEST_F(PopupManagerTest, RemovePopupOfAPopupThatIsNotActiveChangesNothing) {
  // Once while the permission is true (nothing on screen yet), once while it is false.
  Ref<GameObject> a = Request("A");
  ASSERT_TRUE(popups().CanShowPopup());
  popups().RemovePopup(a.Get());
  h.Step();
  ASSERT_TRUE(a);
  EXPECT_EQ(popups().GetAtivePopup(), a.Get()) << "still queued, so shown in its turn";

  Ref<GameObject> b = Request("B");
  ASSERT_FALSE(popups().CanShowPopup());
  popups().RemovePopup(b.Get());
  // Null is accepted and, like a popup that is still waiting, changes neither the queue nor the
  // permission.
  popups().RemovePopup(nullptr);
  h.Step();
  EXPECT_TRUE(b);
  EXPECT_FALSE(popups().CanShowPopup());
  EXPECT_EQ(popups().GetPopUpManagerQueueCount(), 1);
  EXPECT_EQ(popups().GetAtivePopup(), a.Get());

  // Removing the active popup does take effect, but the permission stays false because b is
  // queued. With an empty queue it would turn true at once.
  popups().RemovePopup(a.Get());
  EXPECT_FALSE(popups().CanShowPopup()) << "b still waits";
  h.Frames(2);
  EXPECT_EQ(popups().GetAtivePopup(), b.Get());
}

TEST_F(PopupManagerTest, CloseSelfWithoutAnExitKeyRemovesThePopupInTheSameFrameAfterOnClose) {
  Ref<GameObject> a = Request("A");
  h.Step();
  std::vector<std::string> order;
  ControllerOf(a.Get())->OnClose = [&] {
    // The state is read inside the callback because Close runs through to the removal before it
    // returns, when neither condition would hold any longer.
    order.push_back(popups().GetAtivePopup() == a.Get() && !a->IsDestroyRequested() ? "OnClose on screen"
                                                                                    : "OnClose late");
  };
  Close(a.Get());
  EXPECT_EQ(order, std::vector<std::string>{"OnClose on screen"});
  EXPECT_TRUE(a->IsDestroyRequested());
  EXPECT_TRUE(popups().CanShowPopup()) << "nothing waits";
  h.Step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(popups().HasActivePopup());
}

TEST_F(PopupManagerTest, CloseSelfWithAnExitAnimationRemovesThePopupWhenTheAnimationEnds) {
  RegisterPopup("Leaving", "", "JellyExit");
  Ref<GameObject> a = Request("Leaving");
  h.Step();
  bool closed = false;
  ControllerOf(a.Get())->OnClose = [&] { closed = true; };
  Close(a.Get());
  // OnClose comes before the exit animation, so a continuation runs while its popup is still
  // visible. The popup stays active at 0.2 s and is gone by 0.5 s.
  EXPECT_TRUE(closed);
  h.RunFor(0.2);
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->IsDestroyRequested());
  EXPECT_EQ(popups().GetAtivePopup(), a.Get());
  h.RunFor(0.3);
  EXPECT_FALSE(a);
}

TEST_F(PopupManagerTest, ABadTemplateOrContinuationNeverHoldsTheQueue) {
  RegisterPopup("NoEnter", "NoSuchEnterAnimation");
  RegisterPopup("NoExit", "", "NoSuchExitAnimation");
  LogCapture log;
  Ref<GameObject> noEnter = Request("NoEnter");
  Ref<GameObject> noExit = Request("NoExit");
  Ref<GameObject> throwing = Request("A");
  Ref<GameObject> last = Request("B");

  h.Step();
  h.Step();
  // Exactly one error after two frames: the failed animation is reported once, not again in each
  // frame.
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the missing enter animation is logged";
  EXPECT_FLOAT_EQ(PanelOf(noEnter.Get()).localScale.x, 1) << "and the popup stays as its template made it";
  Close(noEnter.Get());
  h.Frames(2);

  ASSERT_EQ(popups().GetAtivePopup(), noExit.Get());
  bool closed = false;
  ControllerOf(noExit.Get())->OnClose = [&] { closed = true; };
  log.Clear();
  Close(noExit.Get());
  EXPECT_TRUE(closed);
  EXPECT_TRUE(noExit->IsDestroyRequested()) << "removed all the same, at once";
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("NoSuchExitAnimation"));
  h.Frames(2);

  ASSERT_EQ(popups().GetAtivePopup(), throwing.Get());
  // The exception is caught and logged on the way, and the popup is still removed; otherwise it
  // would stay active and block the last request.
  ControllerOf(throwing.Get())->OnClose = [] { throw std::runtime_error("continuation failed"); };
  log.Clear();
  Close(throwing.Get());
  EXPECT_TRUE(throwing->IsDestroyRequested());
  EXPECT_TRUE(log.Contains("continuation failed"));
  h.Frames(2);
  EXPECT_EQ(popups().GetAtivePopup(), last.Get());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(PopupManagerTest, AnUnknownKeyFailsTheRequestAndQueuesNothing) {
  EXPECT_THROW(popups().ShowPopup("NoSuchPopup"), AssetNotFound);
  EXPECT_EQ(popups().GetPopUpManagerQueueCount(), 0);
  // A null result does not mean that nothing was queued. The template exists, so the popup is
  // created and waits its turn even though the requested component is absent from it.
  EXPECT_EQ(popups().ShowPopup<foundation::PopupPreviewer>("A"), nullptr) << "no such component, but queued";
  EXPECT_EQ(popups().GetPopUpManagerQueueCount(), 1);
}

TEST_F(PopupManagerTest, AHiddenPopupWaitsForTheNoticeShownOverItAndComesBack) {
  Ref<GameObject> a = Request("A");
  h.Step();
  // Hiding gives up the active place without destroying the popup, so the notice can be shown in
  // the next frame.
  popups().HideActivePopup(a.Get());
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(popups().HasActivePopup());

  auto* notice = popups().ShowPopup("B");
  Ref<GameObject> noticeObject = &notice->gameObject();
  // This runs while the notice is still on screen, since OnClose precedes removal. The popup comes
  // back within the two frames after Close.
  notice->OnClose = [&] { popups().UnhideLastPopup(a.Get()); };
  h.Step();
  ASSERT_EQ(popups().GetAtivePopup(), noticeObject.Get());

  Close(noticeObject.Get());
  h.Frames(2);
  EXPECT_FALSE(noticeObject);
  EXPECT_EQ(popups().GetAtivePopup(), a.Get());
  EXPECT_TRUE(a->activeSelf());
}

TEST_F(PopupManagerTest, RemoveAllPopupsForgetsTheQueueAndDestroysOnlyTheActivePopup) {
  Ref<GameObject> a = Request("A");
  h.Step();
  Ref<GameObject> b = Request("B");
  // Only the queue entry of b is dropped. Its object lives on inactive, and the manager will not
  // show it later, as the three frames confirm.
  popups().RemoveAllPopups();
  h.Frames(3);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b) << "a queued popup stays, hidden, in its scene";
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(popups().GetPopUpManagerQueueCount(), 0);
  EXPECT_TRUE(popups().CanShowPopup());
}

}  // namespace
}  // namespace containers_test
