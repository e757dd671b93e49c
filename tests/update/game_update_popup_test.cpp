/*
 * Runs the start-up update check and presses the buttons of the popup it shows. The fixture stores
 * thresholds 120 and 125 and puts a fake URL opener in place. Check then writes a build number,
 * awaits the evaluation and returns the popup that is active afterwards. The cases compare that
 * popup with _continued, which tells whether the check has let the game go on.
 */
#include "online/update/game_update_popup.h"

#include <gtest/gtest.h>

#include "content/popups/popup_templates.h"
#include "app/composition/main_container.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_previewer.h"
#include "online/update/nakama_game_update_checker.h"
#include "platform/engine/ui/button.h"
#include "platform/services/url/url_opener.h"
#include "tests/update/update_fixture.h"

namespace {

using foundation::PrefManager;
using online::GameUpdatePopup;

class GameUpdatePopupTest : public updatetest::UpdateServerTest {
 protected:
  GameUpdatePopupTest() {
    // The game's own assets behind the test's build settings.
    auto roots = engine::Assets::DefaultRoots();
    roots.insert(roots.begin(), _assets);
    _harness.world().assets().SetRoots(roots);
    // Reset before the popup objects below are created, so they do not join a container left by an
    // earlier test.
    foundation::MainContainer::ResetForTests();
    content::RegisterPopupTemplates(_harness.world().assets());
    platform::UrlOpener::SetShared(&_opener);
    auto* boot = engine::GameObject::Create("Popups");
    boot->AddComponent<foundation::PopupPreviewer>();
    boot->AddComponent<foundation::PopupManagementController>();
    // With these values builds up to 120 are forced to update, 121 to 125 may update, and 126 gets
    // no popup.
    PrefManager::SaveInt("Bundle_Version_Force_Update", 120);
    PrefManager::SaveInt("Bundle_Version_Update", 125);
  }
  ~GameUpdatePopupTest() override {
    // The shared pointer refers to a member of this fixture, so it is cleared before _opener is
    // destroyed.
    platform::UrlOpener::SetShared(nullptr);
    foundation::MainContainer::ResetForTests();
  }
  // The start-up's check for this build; the popup it showed, if any.
  GameUpdatePopup* Check(int build, int store = 0) {
    // The settings must be written first, because the evaluation compares the build found there.
    WriteBuild(build, store);
    Await(Manager().NakamaGameUpdateChecker->EvaluateUpdatePopup([this] { ++_continued; }));
    _harness.Frames(2);
    auto* active = foundation::MainContainer::PopupManager()->GetAtivePopup();
    return active ? active->GetComponent<GameUpdatePopup>() : nullptr;
  }
  static bool CloseShown(GameUpdatePopup& popup) {
    return popup.closeButtons.at(0).Get()->gameObject().activeSelf();
  }

  platform::FakeUrlOpener _opener;
  int _continued = 0;
};

TEST_F(GameUpdatePopupTest, ForcedPopupCannotBeClosed) {
  for (int build : {118, 120}) {
    SCOPED_TRACE(build);
    // The popup of build 118 would otherwise still be active when build 120 is checked, and Check
    // could return the old one.
    foundation::MainContainer::PopupManager()->RemoveAllPopups();
    _harness.Frames(1);
    GameUpdatePopup* popup = Check(build);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(CloseShown(*popup));
    EXPECT_EQ(_continued, 0) << "the game does not go past the start-up";
  }
}

TEST_F(GameUpdatePopupTest, OptionalPopupContinuesOnceWhenClosed) {
  GameUpdatePopup* popup = Check(121);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(CloseShown(*popup));
  EXPECT_EQ(_continued, 0);
  popup->closeButtons.at(0).Get()->onClick.Invoke();
  // Leaves time for the popup to close; a second callback within these two seconds would make the
  // count 2.
  _harness.RunFor(2);
  EXPECT_EQ(_continued, 1);
}

TEST_F(GameUpdatePopupTest, NoPopupAboveTheOptionalThreshold) {
  EXPECT_EQ(Check(126), nullptr);
  EXPECT_EQ(_continued, 1);
}

// Store 1 must lead to the Myket link that WriteBuild put into the settings. Asking for CafeBazaar
// directly must give the other link, although the build's own store is still 1.
TEST_F(GameUpdatePopupTest, SubmitOpensTheStoreOfTheBuild) {
  GameUpdatePopup* popup = Check(121, /*Myket*/ 1);
  ASSERT_NE(popup, nullptr);
  popup->submitButton.Get()->onClick.Invoke();
  EXPECT_EQ(_opener.opened, std::vector<std::string>{"https://myket.example/app/kashi"});
  EXPECT_EQ(popup->DetectLinkBaseStore(online::PublishStore::CafeBazaar), "https://cafe.example/app/kashi");
  EXPECT_EQ(_continued, 0) << "the popup stays open";
}

// Store 7 matches neither link, so the press must leave the opener's list empty and log one
// warning.
TEST_F(GameUpdatePopupTest, UnknownStoreOpensNothing) {
  GameUpdatePopup* popup = Check(121, /*no such store*/ 7);
  ASSERT_NE(popup, nullptr);
  popup->submitButton.Get()->onClick.Invoke();
  EXPECT_TRUE(_opener.opened.empty());
  EXPECT_EQ(CountLinesAt(engine::LogLevel::Warning, "No store link"), 1);
}

}  // namespace
