// The referral programme as two players use it: the game binary against the devserver, each on a data
// folder of their own. The second enters the first one's code in the referral popup and is paid the
// fixed reward; the first one's next visit shows the first milestone claimable, and claims it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/prefs.h"
#include "tests/leaderboard/app_run_fixture.h"
#include "tests/story/past_the_intro.h"

namespace {

// Screen points from the top left of the 1080 × 1920 frame, well after the menu is up.
constexpr const char* kOpenReferral = "400 tap 140 1160\n";  // the home page's referral shortcut
constexpr const char* kCodeField = "600 tap 640 1310\n";
constexpr const char* kRegister = "620 tap 540 1460\n";
constexpr const char* kFirstMilestone = "700 tap 360 900\n";

class ReferralAppTest : public leaderboardtest::AppRunTest {
 protected:
  ReferralAppTest() : AppRunTest("kashi_referral_app") { StartServerWith({}); }
};

TEST_F(ReferralAppTest, AFriendEntersTheCodeAndIsPaidAndTheReferrersFirstMilestoneComesDue) {
  const std::filesystem::path first = _dir / "data";
  const std::filesystem::path second = _dir / "friend";
  story_testing::FreshDataPastTheIntro(second);

  ASSERT_EQ(Run(kOpenReferral, 700, Shot("referral_popup_own_code.png")), 0) << Err();
  const std::string code = Store().GetString("PlayerReferralId", "");
  ASSERT_FALSE(code.empty()) << Log();

  const std::string entry = std::string(kOpenReferral) + kCodeField + "610 text " + code + "\n" + kRegister;
  ASSERT_EQ(Run(entry, 1000, Shot("referral_friend_paid.png"), second), 0) << Err();
  engine::SqlitePrefs paid((second / "prefs.db").string());
  EXPECT_EQ(paid.GetInt("PlayerCoin", 0), 1000 + 300) << "the starting coins and the fixed reward";
  EXPECT_EQ(paid.GetInt("PlayerMagnetPowerup", 0), 3 + 1);

  ASSERT_EQ(Run(kOpenReferral, 800, Shot("referral_popup_milestones.png")), 0) << Err();
  EXPECT_EQ(Store().GetInt("TotalReferralCount", 0), 1);
  EXPECT_FALSE(Store().HasKey("LastClaimedMilestone"));

  ASSERT_EQ(Run(std::string(kOpenReferral) + kFirstMilestone, 900, Shot("referral_milestone_claimed.png")), 0)
      << Err();
  EXPECT_EQ(Store().GetInt("LastClaimedMilestone", 0), 1);
  EXPECT_EQ(Store().GetInt("PlayerCoin", 0), 1000 + 200);
  EXPECT_EQ(Store().GetInt("TotalReferralCount", 0), 1) << "the referral is counted once";
}

}  // namespace
