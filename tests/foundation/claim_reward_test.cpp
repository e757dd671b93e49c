/*
 * Claims rewards through the real popup, updaters and player data, and checks what is stored,
 * backed up and shown, and in what order. The fixture builds a small world with a fixed clock, a
 * popup display, two coin counters and a backup that records the player data it finds. Tests take
 * a snapshot of that data, claim, and compare with the snapshot plus the expected change, so an
 * unwanted change to another value fails too. Because storing comes before showing, a test reads
 * the data before stepping any frame and steps frames only to watch cells, counters and closing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "content/popups/popup_templates.h"
#include "content/rewards/reward_templates.h"
#include "foundation/backup/back_up_manager.h"
#include "foundation/clock/time_manager.h"
#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/device_identifier.h"
#include "foundation/popups/animations/ui_animation_handler.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_previewer.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/rewards/reward_updater_factory.h"
#include "home/counters/in_shop_player_data_updater.h"
#include "home/counters/player_home_data_updater.h"
#include "kashi_build_paths.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/ui/canvas.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/png_io.h"
#include "platform/services/notifications/fake_notification_service.h"

namespace {

namespace fs = std::filesystem;
using foundation::ClaimRewardModel;
using foundation::MainContainer;
using foundation::PrefManager;
using foundation::RewardContext;
using foundation::RewardType;
using foundation::TimeSpan;
using foundation::TimeSpanWrapper;

// The whole suite's "now", in ticks. It never advances by itself, so expected end times can be
// compared exactly.
constexpr int64_t kStart = 638'763'480'000'000'000;
constexpr int64_t kHour = TimeSpan::TicksPerHour;

// Every value a reward can change, read from the player data.
struct Values {
  int coin, cacheFromBar, cacheFromGame, magnet, shuffle, plusOne;
  int64_t unlimitedHeart, unlimitedPlusOne;
  // The braces fill the struct by position, so this order must match the declarations above; two
  // swapped ints would compile and compare the wrong values.
  static Values Read(foundation::DataManager& d) {
    return {d.PlayerCoin(),          d.PlayerCacheFromBarPowerup(), d.PlayerCacheFromGamePowerup(),
            d.PlayerMagnetPowerup(), d.PlayerShufflePowerup(),      d.PlayerPlusOnePowerup(),
            d.UnlimitedHeartTime(),  d.UnlimitedPlusOneTime()};
  }
  // Compares every member, so a value added to the struct is checked by all tests without further
  // work.
  bool operator==(const Values&) const = default;
};
// GoogleTest finds this by argument lookup and uses it to print both sides of a failed comparison;
// without it a failure would show raw bytes.
void PrintTo(const Values& v, std::ostream* os) {
  *os << "{coin " << v.coin << ", bar " << v.cacheFromBar << ", game " << v.cacheFromGame << ", magnet "
      << v.magnet << ", shuffle " << v.shuffle << ", plusOne " << v.plusOne << ", heartEnd "
      << v.unlimitedHeart << ", plusOneEnd " << v.unlimitedPlusOne << "}";
}

// Records what the player data held when each backup started.
class RecordingBackUp : public foundation::BackUpManager {
 public:
  // The log belongs to the fixture, which must outlive this manager; TearDown resets the container
  // before the fixture's members go away.
  explicit RecordingBackUp(std::vector<Values>* log) : _log(log) {}
  // The snapshot is taken before the coroutine could suspend, so it shows what was already stored
  // when the backup began. A claim that backed up first and stored later would leave the old
  // values in the log.
  engine::Task<> BackupAllLocalData() override {
    _log->push_back(Values::Read(*MainContainer::DataManager()));
    co_return;
  }

 private:
  std::vector<Values>* _log;
};

class ClaimRewardTest : public ::testing::Test {
 protected:
  // The singletons are reset first so that nothing from an earlier test survives. The clock,
  // device id and notification service are replaced before the player data is initialized, so that
  // step already sees the fixed values.
  void SetUp() override {
    PrefManager::ResetForTests();
    MainContainer::ResetForTests();
    foundation::MainMenuContainer::ResetForTests();
    foundation::DeviceIdentifier::SetSource([] { return std::string("device-1"); });
    foundation::TimeManager::SetDeviceClock([] { return kStart; });
    platform::NotificationService::SetShared(&notifications);
    foundation::UIAnimationHandler::ResetForTests();
    // The boot scene's popup display: the previewer and the once-a-frame pump.
    h.world().scenes().Register("Boot", 0, [](engine::Scene&) {
      engine::GameObject* display = engine::GameObject::Create("PopupDisplay");
      display->AddComponent<foundation::PopupPreviewer>();
      display->AddComponent<foundation::PopupManagementController>();
    });
    h.world().scenes().LoadScene("Boot");
    content::RegisterPopupTemplates(h.world().assets());
    content::RegisterRewardTemplates(h.world().assets());
    Data().Initialize();
    // Replaced only after Initialize, so the log holds just the backups that the test itself sets
    // off.
    Data().BackUpManager = std::make_unique<RecordingBackUp>(&backups);
    // The main menu's two coin counters.
    home = engine::GameObject::Create("HomeCounter")->AddComponent<home::PlayerHomeDataUpdater>();
    home->coinText = engine::GameObject::Create("Coins", &home->gameObject())->AddComponent<engine::Text>();
    // The shop context needs this counter for coin rewards; one test below destroys it to make
    // such a claim fail.
    shop = engine::GameObject::Create("ShopCounter")->AddComponent<home::InShopPlayerDataUpdater>();
  }
  // The shared notification pointer refers to a member of this fixture, so it is cleared before
  // that member is destroyed. The clock and device sources are static too and would otherwise leak
  // into the next test.
  void TearDown() override {
    platform::NotificationService::SetShared(nullptr);
    foundation::TimeManager::SetDeviceClock(nullptr);
    foundation::DeviceIdentifier::SetSource(nullptr);
    MainContainer::ResetForTests();
    foundation::MainMenuContainer::ResetForTests();
    PrefManager::ResetForTests();
  }
  foundation::DataManager& Data() { return *MainContainer::DataManager(); }
  // Goes through the popup manager, so the popup is queued and becomes visible only once frames
  // run; its data work can be checked before that.
  foundation::ClaimRewardPopup* Popup() {
    return MainContainer::PopupManager()->ShowPopup<foundation::ClaimRewardPopup>("ClaimReward");
  }
  static ClaimRewardModel Counted(RewardType type, int value) { return {type, value, {}}; }
  // The count starts at 0 because the updater fills it in from the duration.
  static ClaimRewardModel Timed(RewardType type, TimeSpanWrapper duration) { return {type, 0, duration}; }
  // Returns the count texts in child order, which is the order the cells were added. Children
  // without a reward view are skipped, so other objects under the grid do not disturb the count.
  std::vector<std::string> CellTexts(foundation::ClaimRewardPopup& popup) {
    std::vector<std::string> texts;
    auto& parent = popup.rewardDisplayGrid.Get()->rewardsParent.Get()->gameObject();
    for (const auto& child : parent.children())
      if (auto* view = child->GetComponent<foundation::RewardView>())
        texts.push_back(view->value.Get()->text);
    return texts;
  }

  engine::testkit::Harness h;
  platform::FakeNotificationService notifications;
  std::vector<Values> backups;
  home::PlayerHomeDataUpdater* home = nullptr;
  home::InShopPlayerDataUpdater* shop = nullptr;
};

TEST_F(ClaimRewardTest, EachRewardTypeInEitherContextChangesExactlyItsValues) {
  // A plain function pointer is enough since the lambdas capture nothing; each applies to a
  // snapshot the change its reward should make.
  struct Case {
    ClaimRewardModel reward;
    void (*expect)(Values&);
  };
  const int64_t now = kStart;
  const Case cases[] = {
      {Counted(RewardType::coin, 50), [](Values& v) { v.coin += 50; }},
      {Counted(RewardType::CacheFromBarPowerup, 2), [](Values& v) { v.cacheFromBar += 2; }},
      {Counted(RewardType::CacheFromGamePowerup, 3), [](Values& v) { v.cacheFromGame += 3; }},
      {Counted(RewardType::MagnetPowerup, 4), [](Values& v) { v.magnet += 4; }},
      {Counted(RewardType::ShufflePowerup, 5), [](Values& v) { v.shuffle += 5; }},
      {Counted(RewardType::PlusOnePowerup, 6), [](Values& v) { v.plusOne += 6; }},
      {Counted(RewardType::ALLPopUp, 1),
       [](Values& v) {
         ++v.plusOne, ++v.magnet, ++v.cacheFromGame, ++v.cacheFromBar;  // not the shuffle
       }},
      // Ends start from the later of now and the stored end: one already 2 hours ahead, one long past.
      {Timed(RewardType::UnlimitedHeart, {1, 0, 0, 0}), [](Values& v) { v.unlimitedHeart += 24 * kHour; }},
      {Timed(RewardType::UnlimitedPlusOne, {0, 0, 30, 0}),
       [](Values& v) { v.unlimitedPlusOne = kStart + 30 * TimeSpan::TicksPerMinute; }},
  };
  // Both contexts run the same table, because where a reward is claimed must not alter what is
  // stored.
  for (RewardContext context : {RewardContext::Home, RewardContext::Shop}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(foundation::EnumUtils<RewardType>::NameOf(c.reward.Type)) +
                   (context == RewardContext::Home ? " at home" : " in the shop"));
      // Set again for each case, as the one before has moved these values. The heart end of now +
      // 2 h must grow to now + 26 h, while the plus-one end of now - 5 h is ignored and 30 minutes
      // count from now.
      Data().SetPlayerCoin(100);
      Data().SetPlayerMagnetPowerup(1);
      Data().SetUnlimitedHeartTime(now + 2 * kHour);
      Data().SetUnlimitedPlusOneTime(now - 5 * kHour);
      Values expected = Values::Read(Data());
      c.expect(expected);
      // A copy, since UpdateReward writes to the reward it is given and the table is used for both
      // contexts.
      ClaimRewardModel reward = c.reward;
      foundation::RewardUpdaterFactory::GetUpdater(reward.Type, context)->UpdateReward(reward);
      EXPECT_EQ(Values::Read(Data()), expected);
      if (foundation::IsTimedReward(reward.Type)) {
        // A timed reward leaves its length in seconds in the count field: one day gives 86400.
        EXPECT_EQ(reward.value, reward.DurationSeconds());
      }
    }
  }
}

TEST_F(ClaimRewardTest, FactoryRefusesUnknownTypesAndContexts) {
  // The casts build enum values that no enumerator names, one past each side of the range. An
  // exception is required here, not a null updater that the next call would dereference.
  EXPECT_THROW(foundation::RewardUpdaterFactory::GetUpdater(static_cast<RewardType>(9), RewardContext::Home),
               std::out_of_range);
  EXPECT_THROW(foundation::RewardUpdaterFactory::GetUpdater(static_cast<RewardType>(-1), RewardContext::Shop),
               std::out_of_range);
  EXPECT_THROW(foundation::RewardUpdaterFactory::GetUpdater(RewardType::coin, static_cast<RewardContext>(2)),
               std::out_of_range);
}

TEST_F(ClaimRewardTest, RewardsAreStoredAndBackedUpBeforeTheCellsAppear) {
  Data().SetPlayerCoin(10);
  Data().SetUnlimitedHeartTime(kStart + 2 * kHour);
  const Values before = Values::Read(Data());
  auto* popup = Popup();
  // The reference cast throws if the world uses another kind of store, so the commit count below
  // is never read from the wrong one.
  auto& store = dynamic_cast<engine::MemoryPrefs&>(h.world().prefs());
  const int commits = store.commitCount();
  popup->ClaimReward({Counted(RewardType::coin, 50), Counted(RewardType::MagnetPowerup, 2),
                      Timed(RewardType::UnlimitedHeart, {1, 0, 0, 0})},
                     RewardContext::Home);
  // One commit for three rewards means a stop in between cannot leave only part of the claim on
  // disk.
  EXPECT_EQ(store.commitCount(), commits + 1) << "the three rewards land together";

  // Nothing has been shown yet (the popup still waits in the queue, no frame has run) ...
  Values granted = before;
  granted.coin += 50;
  granted.magnet += 2;
  // The stored end was 2 h ahead and the reward adds 24 h, giving 26 h.
  granted.unlimitedHeart = kStart + 26 * kHour;
  EXPECT_EQ(Values::Read(Data()), granted);
  ASSERT_EQ(backups.size(), 1u);
  // Equality with the full grant shows that the backup started after the last reward was stored,
  // not between two of them.
  EXPECT_EQ(backups[0], granted);
  EXPECT_EQ(CellTexts(*popup).size(), 1u);  // the first cell is only starting to grow in
  // The home counter shows the coins arriving after the fact.
  EXPECT_EQ(home->coinText.Get()->text, "۱۰");

  // ... and the cells then show the grant in order, one every 0.6 s.
  h.RunFor(0.65);
  // Just past the first 0.6 s step, so the second cell exists and the third does not.
  EXPECT_EQ(CellTexts(*popup).size(), 2u);
  // 1.95 s in total: past the third cell's start at 1.2 s, with time left for the coin counter to
  // reach 60.
  h.RunFor(1.3);
  EXPECT_EQ(CellTexts(*popup), (std::vector<std::string>{"x۵۰", "x۲", "۲۴ ساعت"}));
  EXPECT_EQ(home->coinText.Get()->text, "۶۰");

  // Closing the popup midway through another claim keeps what was granted.
  auto* second = Popup();
  second->ClaimReward({Counted(RewardType::ShufflePowerup, 1), Counted(RewardType::PlusOnePowerup, 1)},
                      RewardContext::Shop);
  // Destroyed before any frame runs, so whatever is stored afterwards cannot have come from the
  // cell animation.
  engine::Destroy(&second->gameObject());
  h.RunFor(1.5);
  EXPECT_EQ(Data().PlayerShufflePowerup(), before.shuffle + 1);
  EXPECT_EQ(Data().PlayerPlusOnePowerup(), before.plusOne + 1);
  // One backup for each of the two claims; the destroyed popup neither loses its own nor repeats
  // it.
  EXPECT_EQ(backups.size(), 2u);
}

TEST_F(ClaimRewardTest, ClaimThatCannotBeGrantedWholeGrantsNothing) {
  const fs::path root = fs::temp_directory_path() / "kashi-claim-missing-icon";
  fs::create_directories(root / "config");
  // Only coin and shuffle have icon keys. That makes the magnet fail in the first case, while both
  // rewards of the second case have icons and only the missing counter can stop it.
  std::ofstream(root / "config" / "RewardPopupAssetKeyRepo.json")
      << R"({"RewardKeyCollection": {"coin": "rewards/coin", "ShufflePowerup": "rewards/ShufflePowerup"}})";
  struct Case {
    const char* name;
    std::vector<ClaimRewardModel> rewards;
    RewardContext context;
    bool withShopCounter;
  };
  // In each case the reward that can be granted comes first. Code that granted while it checked
  // would have changed the data before reaching the bad one.
  const Case cases[] = {
      {"a type without an icon key",
       {Counted(RewardType::coin, 50), Counted(RewardType::MagnetPowerup, 2)},
       RewardContext::Home,
       true},
      {"a coin reward without its counter",
       {Counted(RewardType::ShufflePowerup, 1), Counted(RewardType::coin, 5)},
       RewardContext::Shop,
       false},
  };
  // The temporary folder is listed ahead of the built assets so that its short key file is the one
  // used, while everything else still comes from the normal folders.
  h.world().assets().SetRoots({root, KASHI_ASSET_DIR, KASHI_GENERATED_ASSET_DIR});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter is not created again, so the case that removes it has to stay last. The step
    // lets the destruction take effect before the claim looks for the counter.
    if (!c.withShopCounter) {
      engine::Destroy(&shop->gameObject());
      h.Step();
    }
    engine::LogCapture log;
    const Values before = Values::Read(Data());
    Popup()->ClaimReward(c.rewards, c.context);
    // Long enough for two cells to have appeared, so a grant made late by the animation would be
    // caught as well.
    h.RunFor(2);
    EXPECT_EQ(Values::Read(Data()), before);
    // The log is shared by both cases and must stay empty through the whole loop: a refused claim
    // does not even back up.
    EXPECT_TRUE(backups.empty());
    EXPECT_TRUE(log.Contains("ClaimReward: nothing granted"));
  }
  fs::remove_all(root);
}

TEST_F(ClaimRewardTest, EmptyListGrantsNothingAndStillBacksUp) {
  const Values before = Values::Read(Data());
  Popup()->ClaimReward({}, RewardContext::Home);
  h.RunFor(0.5);
  EXPECT_EQ(Values::Read(Data()), before);
  // The backup does not depend on there being a reward, so an empty claim still triggers exactly
  // one.
  EXPECT_EQ(backups.size(), 1u);
}

TEST_F(ClaimRewardTest, EveryCloseButtonClosesThePopup) {
  // A fresh popup is shown for each button, since the first tap closes the one before.
  for (int button : {0, 1}) {
    SCOPED_TRACE(button);
    auto* popup = Popup();
    popup->ClaimReward({Counted(RewardType::coin, 5)}, RewardContext::Home);
    // Gives the popup time to leave the queue and open; a tap before that would not prove that the
    // button works.
    h.RunFor(1);
    ASSERT_TRUE(MainContainer::PopupManager()->HasActivePopup());
    // Stops the test before the index below could run past the list.
    ASSERT_EQ(popup->closeButtons.size(), 2u);
    engine::testkit::Tap(h, *popup->closeButtons[button].Get());
    h.RunFor(1.5);
    EXPECT_FALSE(MainContainer::PopupManager()->HasActivePopup());
  }
}

}  // namespace

namespace {

// The claim popup granting coins and two powerups, drawn offscreen once every cell has grown in. The
// picture is written into the build folder for a person to look at.
TEST_F(ClaimRewardTest, ScreenshotOfCoinsAndTwoPowerups) {
  auto* popup = Popup();
  popup->ClaimReward({Counted(RewardType::coin, 250), Counted(RewardType::MagnetPowerup, 2),
                      Counted(RewardType::ShufflePowerup, 3)},
                     RewardContext::Home);
  // The third cell starts at 1.2 s, which leaves 1.3 s for it to grow in before the picture is
  // taken.
  h.RunFor(2.5);
  ASSERT_EQ(CellTexts(*popup), (std::vector<std::string>{"x۲۵۰", "x۲", "x۳"}));

  platform::OffscreenRenderer renderer(1080, 1920);
  renderer.Render(h.world());
  const auto& surface = renderer.surface();
  const std::string path = (fs::path(KASHI_BINARY).parent_path() / "claim_reward_popup.png").string();
  EXPECT_TRUE(
      platform::WritePng(path, surface.pixels(), surface.width(), surface.height(), surface.stride() / 4));
  std::printf("screenshot: %s\n", path.c_str());

  // Each icon is drawn in its cell: the cell's centre above the count is not the plain cell colour.
  engine::Canvas::ForceUpdateCanvases(h.world());
  auto& parent = popup->rewardDisplayGrid.Get()->rewardsParent.Get()->gameObject();
  std::vector<uint32_t> iconPixels;
  for (const auto& cell : parent.children()) {
    auto* view = cell->GetComponent<foundation::RewardView>();
    const engine::Rect r = view->image.Get()->transform().WorldRect();
    // World y grows upwards while picture rows count from the top, so the row is the height minus
    // y: a centre at y 1500 is read from row 420.
    iconPixels.push_back(
        surface.Pixel(static_cast<int>(r.center().x), 1920 - static_cast<int>(r.center().y)));
  }
  ASSERT_EQ(iconPixels.size(), 3u);
  // Coins, magnet and shuffle have different icons, so neighbouring samples must differ; a picture
  // with one flat colour in every cell fails here.
  EXPECT_NE(iconPixels[0], iconPixels[1]);
  EXPECT_NE(iconPixels[1], iconPixels[2]);
}

}  // namespace
