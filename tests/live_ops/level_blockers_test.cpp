// The events' blocking popups met by the core game's own flows: the main mode's lost level after the
// revive offer is declined, and the level's exit button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/composition/main_container.h"
#include "core_game/popups/level_exit_popup.h"
#include "core_game/popups/lose_popup.h"
#include "core_game/popups/return_to_game_popup.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/events/block_popups.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "tests/levelend/level_end_fixture.h"

namespace {

using levelend_test::MainContainer;

// The model collection is keyed by configuration type, so events active at the same time need
// types of their own, even with nothing in them.
struct WarnA : live_ops::BaseLiveOpsEventConfig {};
struct WarnB : live_ops::BaseLiveOpsEventConfig {};
struct LoseBlock : live_ops::BaseLiveOpsEventConfig {};

const char* const kOrdinaryExit = "مطمئنی که می خوای خارج بشی؟";

class LevelBlockersTest : public levelend_test::LevelEndTest {
 protected:
  // The base set-up comes first because the template is registered with the world it prepares.
  void SetUp() override {
    LevelEndTest::SetUp();
    h.world().assets().RegisterTemplate("Fixture-LoseBlock", [](engine::GameObject& root) {
      root.AddComponent<engine::Image>();
      root.AddComponent<live_ops::BaseLoseBlockPopup>()->rectTransform = &root.transform();
    });
  }
  // Active as the activation check makes events active.
  template <class Config>
  std::shared_ptr<Config> Activate(const std::string& id) {
    // The model is put straight into the collection, with no registry, loader or conditions
    // involved. The returned configuration is the same object the model holds, so a test can
    // switch on its popups after the event is active. Init comes before the model is added.
    auto config = std::make_shared<Config>();
    config->eventId = id;
    auto model = std::make_shared<live_ops::EventActivationModel>();
    model->config = config;
    model->hasActivated = true;
    auto& liveOps = *MainContainer::LiveOpsSubContainer();
    liveOps.Init();
    liveOps.EventModelCollection.Add(typeid(Config), model);
    return config;
  }
  template <class Config>
  void WarnOnExit(const std::string& id) {
    auto config = Activate<Config>(id);
    config->hasReturnMainMenuBlockPopup = true;
    config->returnMainMenuBlockPopupKey = "LevelExitPopup";
    // The id is part of the message, so a test can tell whose warning is showing although all of
    // them share the ordinary exit popup's template.
    config->levelExitMessage = "از رویداد " + id + " بیرون می‌روی؟";
    config->levelExitIconKey = "Big_Broken_Heart";
    config->innerStartToken = id + "_Inside";
    // The stored flag puts the player inside the event's run, as the warning requires.
    foundation::PrefManager::SaveBool(config->innerStartToken, true);
  }
  void DeclineRevive() {
    // The lost level brings up the revive offer first, and closing that offer leads on to an
    // event's block or the lose popup. The assertion leaves only this helper, so a missing offer
    // fails the test without stopping it.
    Level().LoseLevel();
    Settle();
    auto* offer = Active<core_game::ReturnToGamePopup>();
    ASSERT_NE(offer, nullptr);
    Tap(offer->closeButtons[0].Get());
    Settle();
  }
  // Falls back to empty text when no exit popup is active or it has no message, so a comparison
  // fails cleanly without following a null pointer.
  std::string ShownExitMessage() {
    auto* exit = Active<core_game::LevelExitPopup>();
    return exit && exit->messageText ? exit->messageText->text : "";
  }
};

TEST_F(LevelBlockersTest, ADeclinedReviveShowsTheLosePopupAtOnceUnlessAnEventsLoseBlockTakesOver) {
  PlayMain(0);
  DeclineRevive();
  EXPECT_NE(Active<core_game::LosePopup>(), nullptr) << "no event: the lose popup at once";

  auto block = Activate<LoseBlock>("L");
  block->hasLoseBlockPopup = true;
  block->loseBlockPopupKey = "Fixture-LoseBlock";
  // The level is played again with the event now active, so the two halves differ only in the lose
  // block.
  PlayMain(0);
  DeclineRevive();
  auto* shown = Active<live_ops::BaseLoseBlockPopup>();
  ASSERT_NE(shown, nullptr);
  shown->Close();
  Settle();
  EXPECT_EQ(Active<core_game::LosePopup>(), nullptr) << "the shown block leads on by itself";
}

TEST_F(LevelBlockersTest, AConfirmedEventWarningLeadsIntoTheOrdinaryExitOnceAndTheNextWarningNeverComes) {
  AttachObservers();
  // A is activated before B and so warns first.
  WarnOnExit<WarnA>("A");
  WarnOnExit<WarnB>("B");
  PlayMain(4);
  engine::GameObject* back = h.Find("CoreGameCanvas/ReturnButton");
  ASSERT_NE(back, nullptr);
  Tap(back->GetComponent<engine::Button>());
  Settle();
  EXPECT_EQ(ShownExitMessage(), "از رویداد A بیرون می‌روی؟");
  EXPECT_EQ(heard.streakLosses, 0) << "the loss is told only when the ordinary exit begins";
  Tap(Active<core_game::LevelExitPopup>()->levelExitButton.Get());
  // The ordinary exit follows the confirmation only after a delay, so a short settle would look
  // too early.
  h.RunFor(4.0);
  EXPECT_EQ(ShownExitMessage(), kOrdinaryExit);
  EXPECT_EQ(heard.streakLosses, 1);
  EXPECT_EQ(heard.duelLosses, 1);
  // An empty queue proves that B's warning was dropped and is not merely hidden behind the
  // ordinary confirmation.
  EXPECT_EQ(MainContainer::PopupManager()->GetPopUpManagerQueueCount(), 0) << "B's warning waits behind it";
}

}  // namespace
