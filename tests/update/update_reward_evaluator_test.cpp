/*
 * Checks when a higher build number pays the update reward. The fixture swaps the reward claimer
 * for one that records its calls; StartMenu writes a build with one reward and evaluates it, and
 * Stored reads the build remembered in the prefs. With nothing stored the build is only recorded,
 * an equal or lower build changes nothing, and a higher one is stored and then paid.
 */
#include "online/update/update_reward_evaluator.h"

#include <gtest/gtest.h>

#include "tests/update/update_fixture.h"

namespace {

using foundation::PrefManager;
using online::UpdateRewardEvaluator;

class UpdateRewardTest : public updatetest::UpdateServerTest {
 protected:
  struct Claim {
    std::string title;
    std::vector<foundation::ClaimRewardModel> rewards;
    foundation::RewardContext context;
  };
  UpdateRewardTest() {
    UpdateRewardEvaluator::SetRewardClaimer([this](const std::string& title,
                                                   const std::vector<foundation::ClaimRewardModel>& rewards,
                                                   foundation::RewardContext context) {
      _claims.push_back({title, rewards, context});
    });
  }
  // The claimer is set through a static call and captures this fixture, so it must be removed
  // before _claims is destroyed.
  ~UpdateRewardTest() override { UpdateRewardEvaluator::SetRewardClaimer(nullptr); }

  // One main-menu start of the given build.
  void StartMenu(int build) {
    WriteBuild(build, 0, R"([{"Type":0,"value":250}])");
    // A new evaluator for each start, so what one start passes to the next goes through the prefs.
    UpdateRewardEvaluator().Evaluate();
  }
  static int Stored() { return PrefManager::LoadInt("Current_Bundle_Version_Code", 0); }

  std::vector<Claim> _claims;
};

TEST_F(UpdateRewardTest, PaidOnceWhenTheBuildRises) {
  StartMenu(40);
  EXPECT_EQ(Stored(), 40);
  EXPECT_TRUE(_claims.empty()) << "the first run only records the build";

  StartMenu(40);
  EXPECT_TRUE(_claims.empty());

  StartMenu(41);
  EXPECT_EQ(Stored(), 41);
  ASSERT_EQ(_claims.size(), 1u);
  EXPECT_EQ(_claims[0].title, "جایزه به\u200Cروزرسانی");
  ASSERT_EQ(_claims[0].rewards.size(), 1u);
  EXPECT_EQ(_claims[0].rewards[0].value, 250);
  EXPECT_EQ(_claims[0].context, foundation::RewardContext::Home);

  StartMenu(41);
  EXPECT_EQ(_claims.size(), 1u) << "the next start shows nothing";
}

TEST_F(UpdateRewardTest, DowngradeChangesNothing) {
  // Since 41 stays stored, going down to 40 and back up to 41 does not earn the reward again.
  PrefManager::SaveInt("Current_Bundle_Version_Code", 41);
  StartMenu(40);
  EXPECT_EQ(Stored(), 41);
  EXPECT_TRUE(_claims.empty());
}

TEST_F(UpdateRewardTest, BuildStoredBeforeTheRewardIsGranted) {
  PrefManager::SaveInt("Current_Bundle_Version_Code", 40);
  // Starts at 0, so the test also fails if the claimer is never called.
  int storedWhileGranting = 0;
  UpdateRewardEvaluator::SetRewardClaimer([&](const std::string&,
                                              const std::vector<foundation::ClaimRewardModel>&,
                                              foundation::RewardContext) { storedWhileGranting = Stored(); });
  StartMenu(41);
  EXPECT_EQ(storedWhileGranting, 41);
}

TEST_F(UpdateRewardTest, DueRewardKeptWhileNoRewardPopupIsInstalled) {
  PrefManager::SaveInt("Current_Bundle_Version_Code", 40);
  // With no claimer, 40 must stay stored; a later start of build 41 then still counts as a rise
  // and can pay.
  UpdateRewardEvaluator::SetRewardClaimer(nullptr);
  StartMenu(41);
  EXPECT_EQ(Stored(), 40) << "settling it now would lose the reward";
  EXPECT_EQ(CountLinesAt(engine::LogLevel::Warning, "Update reward due"), 1);
}

}  // namespace
