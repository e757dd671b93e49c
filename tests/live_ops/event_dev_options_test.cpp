/*
 * Drives the developer options' start and end of an event against the game's own registry, and
 * checks the model, the stored tokens, the popup and the bar button that follow. The bars are made
 * before the activation check, and the check runs before an event is started by index, since that
 * index points into the list the check loads.
 */
#include <gtest/gtest.h>

#include "content/devtools/developer_options.h"
#include "live_ops/events/test_liveops_config.h"
#include "live_ops_fixture.h"

using namespace live_ops_test;
using content::DeveloperOptions;

namespace {

// The game's own registry and test event, as the developer options reach them.
class EventDevOptionsTest : public LiveOpsFixture {
 protected:
  // The task is passed as a parameter of the wrapper coroutine, so the coroutine's own frame keeps
  // it alive across suspensions; a lambda capture would end with the temporary closure. A timeout
  // fails the test but returns only from here.
  void Run(engine::Task<> task) {
    bool done = false;
    engine::Spawn([](engine::Task<> t, bool& flag) -> engine::Task<> {
      co_await std::move(t);
      flag = true;
    }(std::move(task), done));
    ASSERT_TRUE(nettest::RunUntil(
        h, [&] { return done; }, 20));
    h.RunFor(0.5);
  }
  std::shared_ptr<live_ops::EventActivationModel> TestEvent() { return Model<live_ops::TestLiveopsConfig>(); }
};

TEST_F(EventDevOptionsTest, StartNowRunsTheTestEventWithItsStartPopupAndButtonAndEndNowEndsIt) {
  auto* bars = MakeBars();
  Run(Activator().CheckForEventsActivation());
  const std::vector<std::string> ids = DeveloperOptions::LoadedEventIds();
  ASSERT_GE(ids.size(), 2u);
  ASSERT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 2),
            (std::vector<std::string>{"TestLiveops", "WinStreak"}))
      << "the shipped events in the registry's order";
  EXPECT_EQ(TestEvent(), nullptr) << "its condition never holds by itself";

  // A leftover end token is planted so that its absence further down proves the start removes it.
  PrefManager::SaveLong(TokenGeneration::GenerateEndToken("TestLiveops"), kMidnight);
  Run(DeveloperOptions::StartEventNow(0));
  ASSERT_NE(TestEvent(), nullptr);
  EXPECT_TRUE(TestEvent()->hasStarted);
  // Started at the game clock's now, which has ticked once since.
  EXPECT_EQ(StoredStart("TestLiveops"), TestEvent()->StartTime);
  EXPECT_LE(Now() - TestEvent()->StartTime, kSecond);
  EXPECT_FALSE(PrefManager::HasData(TokenGeneration::GenerateEndToken("TestLiveops")));
  EXPECT_EQ(ActivePopupName(), "TestLiveopsPopup");
  EXPECT_EQ(BarButtons(bars->leftBarTransform.Get()), (std::vector<std::string>{"TestLiveopsButton"}));

  Run(DeveloperOptions::EndEventNow(0));
  h.Frames(1);
  EXPECT_EQ(TestEvent(), nullptr);
  // The end is recorded under the day's midnight, not the moment of ending.
  EXPECT_EQ(EndRecord("TestLiveops"), std::to_string(kMidnight));
  EXPECT_TRUE(BarButtons(bars->leftBarTransform.Get()).empty());
}

TEST_F(EventDevOptionsTest, AStartKeyWrittenAloneResumesTheEventWithoutAStartPopup) {
  auto* bars = MakeBars();
  // Only the start token is stored, and the following check alone must bring the event back as
  // started, with its button.
  PrefManager::SaveLong(TokenGeneration::GenerateStartToken("TestLiveops"), Now());
  Run(Activator().CheckForEventsActivation());
  ASSERT_NE(TestEvent(), nullptr);
  EXPECT_TRUE(TestEvent()->hasStarted);
  EXPECT_EQ(BarButtons(bars->leftBarTransform.Get()), (std::vector<std::string>{"TestLiveopsButton"}));
  EXPECT_EQ(Alive("TestLiveopsPopup"), 0);
}

}  // namespace
