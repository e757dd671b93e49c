/*
 * Tests the analytics layer from the facade down to the SDK calls, with doubles that record each
 * call by name and arguments. AnalyticsBuilder collects services into an AnalyticsWrapper, which
 * passes a report to one service by type or to the registered ones in turn, and logs failures
 * instead of throwing. Further tests cover start-up, the Firebase bring-up that runs as a task
 * across frames, and the components for attribution and GameAnalytics. Raw player ids and tokens
 * must not reach Metrix or the log, so several tests compare against hashed public ids.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/public_id.h"
#include "online/analytics/analytics_builder.h"
#include "online/analytics/analytics_manager.h"
#include "online/analytics/analytics_services_setup.h"
#include "online/analytics/analytics_wrapper.h"
#include "online/analytics/app_metrica_activator.h"
#include "online/analytics/custom_server_analytics_service.h"
#include "online/analytics/fire_base_analytics_service.h"
#include "online/analytics/fire_base_event_sender.h"
#include "online/analytics/fire_base_initializer.h"
#include "online/analytics/game_analytics_handler.h"
#include "online/analytics/game_analytics_service.h"
#include "online/analytics/metrix_analytics_service.h"
#include "online/analytics/metrix_attribution_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "tests/online/analytics_fixture.h"

namespace analytics_test {
namespace {

using engine::LogLevel;
using foundation::MainContainer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace online;

// Builds a new facade with new service objects on each call. The order of registration matters: it
// is the order in which SendEventToAll reports.
std::shared_ptr<AnalyticsWrapper> ThirdPartyWrapper() {
  return AnalyticsBuilder()
      .SetAnalyticsService(std::make_shared<GameAnalyticsService>())
      .SetAnalyticsService(std::make_shared<FireBaseAnalyticsService>())
      .SetAnalyticsService(std::make_shared<MetrixAnalyticsService>())
      .Build();
}

// Both amounts are set, and differ, to show which one a service takes: GameAnalytics receives the
// rounded 2, not 1.99.
RevenueModel UsdRevenue() {
  RevenueModel revenue;
  revenue.RoundRevenue = 2;
  revenue.ExactRevenue = 1.99f;
  revenue.Currency = "USD";
  revenue.ProductId = "coins_pack";
  revenue.CartType = "store";
  return revenue;
}
// RoundRevenue is left unset because Metrix is expected to take ExactRevenue. The product and
// CartType are joined with an underscore, giving "coins_pack_Myket".
RevenueModel TomanRevenue() {
  RevenueModel revenue;
  revenue.ExactRevenue = 50000;
  revenue.CurrencyCode = 0;
  revenue.Currency = "Tooman";
  revenue.ProductId = "coins_pack";
  revenue.CartType = "Myket";
  return revenue;
}

TEST_F(AnalyticsTest, EachServiceTranslatesWhatItTakesAndWarnsForTheRest) {
  struct Case {
    const char* what;
    // The lambdas in the table take auto&, which makes the wrapper's type dependent; that is why
    // their calls need the template keyword.
    std::function<void(AnalyticsWrapper&)> report;
    // The full call list expected at each SDK. An empty list is a check too: the report must not
    // reach that library.
    std::vector<SdkCall> gameAnalytics, firebase, metrix;
    bool warns;
  };
  // Four kinds of report times three services make 12 cases. Five are translated into an SDK call;
  // revenue to Firebase and the six data events just warn.
  const std::vector<Case> cases = {
      {"event to GameAnalytics",
       [](auto& w) { w.template SendEvent<GameAnalyticsService>("Lvl_Start_3"); },
       {{"NewDesignEvent", {"Lvl_Start_3"}}},
       {},
       {},
       false},
      {"event to Firebase",
       [](auto& w) { w.template SendEvent<FireBaseAnalyticsService>("Lvl_Start_3"); },
       {},
       {{"LogEvent", {"Lvl_Start_3"}}},
       {},
       false},
      {"event to Metrix",
       [](auto& w) { w.template SendEvent<MetrixAnalyticsService>("Purchase"); },
       {},
       {},
       {{"NewEvent", {"Purchase"}}},
       false},
      {"revenue to GameAnalytics",
       [](auto& w) { w.template SendRevenue<GameAnalyticsService>(UsdRevenue()); },
       {{"NewBusinessEvent", {"USD", "2", "IAP", "coins_pack", "store"}}},
       {},
       {},
       false},
      {"revenue to Metrix",
       [](auto& w) { w.template SendRevenue<MetrixAnalyticsService>(TomanRevenue()); },
       {},
       {},
       {{"NewRevenue", {"coins_pack_Myket", "50000", "0"}}},
       false},
      {"revenue to Firebase",
       [](auto& w) { w.template SendRevenue<FireBaseAnalyticsService>(UsdRevenue()); },
       {},
       {},
       {},
       true},
      {"data event to GameAnalytics",
       [](auto& w) { w.template SendDataEvent<GameAnalyticsService>("a", "b"); },
       {},
       {},
       {},
       true},
      {"data event to Firebase",
       [](auto& w) { w.template SendDataEvent<FireBaseAnalyticsService>("a", "b"); },
       {},
       {},
       {},
       true},
      {"data event to Metrix",
       [](auto& w) { w.template SendDataEvent<MetrixAnalyticsService>("a", "b"); },
       {},
       {},
       {},
       true},
      {"replacing data event to GameAnalytics",
       [](auto& w) { w.template SendReplacingDataEvent<GameAnalyticsService>("a", "b"); },
       {},
       {},
       {},
       true},
      {"replacing data event to Firebase",
       [](auto& w) { w.template SendReplacingDataEvent<FireBaseAnalyticsService>("a", "b"); },
       {},
       {},
       {},
       true},
      {"replacing data event to Metrix",
       [](auto& w) { w.template SendReplacingDataEvent<MetrixAnalyticsService>("a", "b"); },
       {},
       {},
       {},
       true},
  };
  auto wrapper = ThirdPartyWrapper();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The doubles live as long as the fixture, so earlier cases' calls are removed here; the log
    // capture is new in each round for the same reason.
    ClearCalls();
    engine::LogCapture log;
    c.report(*wrapper);
    EXPECT_EQ(sdks.gameAnalytics.calls, c.gameAnalytics);
    EXPECT_EQ(sdks.firebase.calls, c.firebase);
    EXPECT_EQ(sdks.metrix.calls, c.metrix);
    if (c.warns) {
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
      EXPECT_EQ(log.Lines()[0].text, "Not implemented yet");
    } else {
      // Only warnings are counted here, since a successful report may log other lines, as the
      // Metrix revenue does.
      EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
  }
}

TEST_F(AnalyticsTest, MetrixRevenueLogsWhatItSent) {
  engine::LogCapture log;
  ThirdPartyWrapper()->SendRevenue<MetrixAnalyticsService>(TomanRevenue());
  ASSERT_EQ(log.Lines().size(), 1u);
  // The parts are the product, the amount, the currency code and the amount once more. The wide
  // gaps belong to the format and are compared exactly.
  EXPECT_EQ(log.Lines()[0].text, "metrix received   coins_pack   50000    0   50000");
  log.Clear();
  RevenueModel cents = TomanRevenue();
  // A float holds 1.99 inexactly, so this pins that the amount is printed as 1.99 without a tail
  // of further digits.
  cents.ExactRevenue = 1.99f;
  ThirdPartyWrapper()->SendRevenue<MetrixAnalyticsService>(cents);
  EXPECT_EQ(log.Lines().at(0).text, "metrix received   coins_pack   1.99    0   1.99");
}

// Covers two kinds of failure, a service that was never registered and an SDK call that throws.
// Sending swallows both and leaves one Info line.
TEST_F(AnalyticsTest, FailedReportsAreCaughtAndLoggedAsInformation) {
  auto gameAnalyticsOnly =
      AnalyticsBuilder().SetAnalyticsService(std::make_shared<GameAnalyticsService>()).Build();
  engine::LogCapture log;
  gameAnalyticsOnly->SendEvent<MetrixAnalyticsService>("Purchase");
  EXPECT_THAT(sdks.metrix.calls, IsEmpty());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);

  log.Clear();
  // Makes the double fail when a call of this name arrives, standing for an SDK that throws.
  sdks.gameAnalytics.failingCall = "NewDesignEvent";
  gameAnalyticsOnly->SendEvent<GameAnalyticsService>("Login");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
  EXPECT_THAT(log.Lines()[0].text, ::testing::HasSubstr("NewDesignEvent failed"));

  // Asking for a service directly is stricter than sending: a class that was not registered throws
  // to the caller.
  EXPECT_THROW(gameAnalyticsOnly->GetAnalyticsService<MetrixAnalyticsService>(), std::out_of_range);
  EXPECT_EQ(gameAnalyticsOnly->GetAnalyticsService<GameAnalyticsService>(),
            gameAnalyticsOnly->AnalyticsServices.at(0).second);
}

TEST_F(AnalyticsTest, ToAllGoesInRegistrationOrderAndStopsAtTheFirstFailure) {
  auto wrapper = ThirdPartyWrapper();
  wrapper->SendEventToAll("Login");
  EXPECT_EQ(sdks.gameAnalytics.calls, (std::vector<SdkCall>{{"NewDesignEvent", {"Login"}}}));
  EXPECT_EQ(sdks.firebase.calls, (std::vector<SdkCall>{{"LogEvent", {"Login"}}}));
  EXPECT_EQ(sdks.metrix.calls, (std::vector<SdkCall>{{"NewEvent", {"Login"}}}));

  // Second round with Firebase failing in the middle. Its call is still recorded before it fails,
  // Metrix is never reached, and one Info line covers the whole send.
  ClearCalls();
  sdks.firebase.failingCall = "LogEvent";
  engine::LogCapture log;
  wrapper->SendEventToAll("Login");
  EXPECT_EQ(sdks.gameAnalytics.calls.size(), 1u);
  EXPECT_EQ(sdks.firebase.calls.size(), 1u);
  EXPECT_THAT(sdks.metrix.calls, IsEmpty());
  EXPECT_EQ(log.Count(LogLevel::Info), 1);
}

// Services are keyed by their class. Adding the same object again is ignored, whereas a second
// object of that class is refused with an exception that leaves the builder as it was.
TEST_F(AnalyticsTest, TheSameServiceRegisteredTwiceIsKeptOnce) {
  auto gameAnalytics = std::make_shared<GameAnalyticsService>();
  AnalyticsBuilder builder;
  builder.SetAnalyticsService(gameAnalytics).SetAnalyticsService(gameAnalytics);
  ASSERT_EQ(builder.Build()->AnalyticsServices.size(), 1u);
  builder.Build()->SendEvent<GameAnalyticsService>("Login");
  EXPECT_EQ(sdks.gameAnalytics.calls.size(), 1u) << "one registration, one report";

  EXPECT_THROW(builder.SetAnalyticsService(std::make_shared<GameAnalyticsService>()), std::invalid_argument);
  // The builder can still be used after the exception, and the object registered first stays in
  // place.
  EXPECT_EQ(builder.Build()->AnalyticsServices.size(), 1u);
  EXPECT_EQ(builder.Build()->GetAnalyticsService<GameAnalyticsService>(), gameAnalytics);
}

TEST_F(AnalyticsTest, StartUpBuildsTheFacadeRegistersThePublicIdAndSendsLogin) {
  // An older facade is put into the container first, to show that start-up replaces it instead of
  // keeping or extending it.
  auto earlier = std::make_shared<AnalyticsWrapper>();
  MainContainer::AnalyticsWrapper() = earlier;
  // The argument decides whether the event server's service is added: true gives the four classes
  // below, in this order, and false gives three.
  auto wrapper = AnalyticsServicesSetup::HandleAnalyticsServices(true);

  EXPECT_EQ(MainContainer::AnalyticsWrapper(), wrapper);
  std::vector<std::type_index> classes;
  for (const auto& entry : wrapper->AnalyticsServices) classes.push_back(entry.first);
  EXPECT_THAT(classes, ElementsAre(std::type_index(typeid(GameAnalyticsService)),
                                   std::type_index(typeid(FireBaseAnalyticsService)),
                                   std::type_index(typeid(MetrixAnalyticsService)),
                                   std::type_index(typeid(CustomServerAnalyticsService))));
  // Whole lists are compared, so this also shows that Login goes to GameAnalytics and Firebase but
  // not to Metrix, which just gets the user id.
  EXPECT_EQ(sdks.metrix.calls, (std::vector<SdkCall>{{"SetUserId", {kDevicePublicId}}}));
  EXPECT_EQ(sdks.gameAnalytics.calls, (std::vector<SdkCall>{{"NewDesignEvent", {"Login"}}}));
  EXPECT_EQ(sdks.firebase.calls, (std::vector<SdkCall>{{"LogEvent", {"Login"}}}));

  // After a phone link the unique id is the server account's; Metrix follows, still never seeing it.
  ClearCalls();
  MainContainer::DataManager()->SetPlayerUniqueId("server-account-42");
  AnalyticsServicesSetup::HandleAnalyticsServices(false);
  // The expected id differs from the device's, so it was derived again from the new unique id
  // rather than kept from the first start-up.
  EXPECT_EQ(sdks.metrix.calls, (std::vector<SdkCall>{{"SetUserId", {"e35b1e3ecda4c65c"}}}));
  EXPECT_EQ(MainContainer::AnalyticsWrapper()->AnalyticsServices.size(), 3u);
}

TEST_F(AnalyticsTest, MetrixRegistrationFailureIsLoggedNotThrown) {
  // The user id is registered during start-up, so an error escaping from it would cost the game
  // its whole analytics facade.
  sdks.metrix.failingCall = "SetUserId";
  engine::LogCapture log;
  EXPECT_NO_THROW(AnalyticsServicesSetup::HandleAnalyticsServices(false));
  EXPECT_EQ(log.Count(LogLevel::Info), 1);
  EXPECT_EQ(sdks.gameAnalytics.calls.size(), 1u) << "Login is still sent";
}

// Uses the service on its own, without a wrapper. Its client is created by the first report and
// then reused, even though plain events and revenue end in a warning.
TEST_F(AnalyticsTest, EventServerServiceMakesItsClientOnFirstUseAndWarnsForEventsAndRevenue) {
  CustomServerAnalyticsService service;
  EXPECT_EQ(service.DataEventManager, nullptr);
  engine::LogCapture log;
  service.SendEvent("Login");
  ASSERT_NE(service.DataEventManager, nullptr);
  auto* client = service.DataEventManager.get();
  EXPECT_EQ(client->QueuedCount(), 0u) << "no record is made of a plain event";
  service.SendRevenue(UsdRevenue());
  EXPECT_EQ(service.DataEventManager.get(), client) << "the client is kept";
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("Not implemented yet"));
  // Making the client must not leave a background task running, as there is nothing to send.
  EXPECT_EQ(harness.world().tasks().RunningCount(), 0u);
}

TEST_F(AnalyticsTest, FirebaseBringUpOnceWithMessagingAndCrashReporting) {
  engine::LogCapture log;
  // Keeps the dependency check unanswered, so the test can look at the state while the bring-up is
  // in progress.
  sdks.firebase.holdDependencyCheck = true;
  auto first = Run(FireBaseInitializer::InitFireBase());
  // No frame has run yet: a spawned task runs at once up to its first wait, and here that wait is
  // the check.
  EXPECT_TRUE(log.Contains("Start Firebase initialization"));
  EXPECT_TRUE(first.IsRunning());

  // The second caller returns without waiting and without starting another check, so completing
  // does not mean that Firebase is ready.
  auto second = Run(FireBaseInitializer::InitFireBase());
  EXPECT_FALSE(second.IsRunning()) << "a second call while the first runs completes at once";
  EXPECT_EQ(sdks.firebase.HeldChecks(), 1u);

  sdks.firebase.CompleteDependencyCheck(platform::FirebaseDependencyStatus::Available);
  EXPECT_FALSE(FireBaseInitializer::IsInitialized()) << "the answer is taken up in the frame loop";
  harness.Step();
  EXPECT_FALSE(first.IsRunning());
  EXPECT_TRUE(FireBaseInitializer::IsInitialized());
  // The order is part of the check: the app comes after the dependency check, and the message
  // handlers are subscribed last.
  EXPECT_EQ(sdks.firebase.calls,
            (std::vector<SdkCall>{{"CheckAndFixDependencies", {}},
                                  {"DefaultApp", {}},
                                  {"SetCrashlyticsReportUncaughtExceptionsAsFatal", {"true"}},
                                  {"SubscribeTokenReceived", {}},
                                  {"SubscribeMessageReceived", {}}}));
  EXPECT_TRUE(log.Contains("Firebase is initialized with messaging support."));

  ClearCalls();
  // Once Firebase is up, a further call touches the SDK no more; a second subscription would log
  // each message twice.
  Run(FireBaseInitializer::InitFireBase());
  harness.Frames(2);
  EXPECT_THAT(sdks.firebase.calls, IsEmpty());
}

TEST_F(AnalyticsTest, FailedDependencyCheckLogsTheStatusAndTheNextCallTriesAgain) {
  engine::LogCapture log;
  sdks.firebase.dependencyStatus = platform::FirebaseDependencyStatus::UnavailableMissing;
  Run(FireBaseInitializer::InitFireBase());
  harness.Step();
  EXPECT_FALSE(FireBaseInitializer::IsInitialized());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
  // A failed check stops the bring-up before messaging, so no handler is left behind.
  EXPECT_EQ(sdks.firebase.TokenHandlers(), 0u);

  sdks.firebase.dependencyStatus = platform::FirebaseDependencyStatus::Available;
  // The failure must also have cleared the in-progress state, or this call would return at once
  // like an overlapping one. One handler at the end shows that the retry subscribed just once.
  Run(FireBaseInitializer::InitFireBase());
  harness.Step();
  EXPECT_TRUE(FireBaseInitializer::IsInitialized());
  EXPECT_EQ(sdks.firebase.TokenHandlers(), 1u);
}

TEST_F(AnalyticsTest, MessagingLogsTheMessageButNeverTheToken) {
  Run(FireBaseInitializer::InitFireBase());
  harness.Step();
  // Capturing starts after the bring-up, whose own lines would otherwise upset the count of three.
  engine::LogCapture log;
  sdks.firebase.EmitToken("fcm-token-secret-123");
  sdks.firebase.EmitMessage({"سلام", "Hearts are full"});
  // A message with neither title nor body is still logged, with empty quotes.
  sdks.firebase.EmitMessage({});
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0].text.find("fcm-token-secret-123"), std::string::npos);
  EXPECT_EQ(log.Lines()[1].text, "Push Notification Received: Title='سلام', Body='Hearts are full'");
  EXPECT_EQ(log.Lines()[2].text, "Push Notification Received: Title='', Body=''");
}

TEST_F(AnalyticsTest, EventSenderWaitsForABringUpSomeoneElseStarted) {
  sdks.firebase.holdDependencyCheck = true;
  // Starts the bring-up but leaves it hanging on the check, so the sender below finds it already
  // in progress.
  Run(FireBaseInitializer::InitFireBase());
  auto send = Run(FireBaseEventSender::SendEvent("Popup_NeedMoreStar_Continue_Btn", {{"Coin", int64_t{5}}}));
  harness.Frames(3);
  EXPECT_TRUE(send.IsRunning());
  // After three frames the sender has neither sent its event early nor started a check of its own.
  EXPECT_EQ(sdks.firebase.calls.size(), 1u) << "only the check so far";

  sdks.firebase.CompleteDependencyCheck(platform::FirebaseDependencyStatus::Available);
  // Time for the bring-up to take the answer and for the waiting sender to go on.
  harness.Frames(2);
  EXPECT_FALSE(send.IsRunning());
  // Taken from the end of the list because the bring-up's own calls come first. The integer
  // parameter is recorded as "Coin=5".
  EXPECT_EQ(sdks.firebase.calls.back(), (SdkCall{"LogEvent", {"Popup_NeedMoreStar_Continue_Btn", "Coin=5"}}));
}

TEST_F(AnalyticsTest, AttributionIsLoggedWithItsStatus) {
  struct Case {
    const char* status;
    const char* name;
    const char* verdict;
  };
  // The status text is matched exactly, including case: "attributed" in lower case is Unknown, and
  // so is an empty text.
  const Case cases[] = {
      {"ATTRIBUTED", "Attributed", "This user installed from a specific campaign."},
      {"NOT_ATTRIBUTED_YET", "NotAttributedYet", "Attribution pending..."},
      {"ATTRIBUTION_NOT_NEEDED", "NotNeeded", "User is organic or outside campaigns."},
      {"attributed", "Unknown", "Unknown attribution status."},
      {"", "Unknown", "Unknown attribution status."},
  };
  auto* object = engine::GameObject::Create("Metrix");
  auto* handler = object->AddComponent<MetrixAttributionHandler>();
  // The listener is expected once a frame has run, so the step comes before the check for it.
  harness.Step();
  ASSERT_TRUE(sdks.metrix.HasListener());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    engine::LogCapture log;
    sdks.metrix.EmitAttribution({"ad", "set", "winter", "network", "sub", c.status});
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    // Eight lines per attribution in a fixed order, five for the names, with a heading before them
    // and the status and its verdict after.
    EXPECT_THAT(lines, ElementsAre("====== Metrix Attribution Data ======", "Ad Name: ad", "Ad Set Name: set",
                                   "Campaign: winter", "Ad Network: network", "Sub-ID: sub",
                                   std::string("Status: ") + c.name, c.verdict));
  }

  // Destruction takes effect with the next frame, hence the step. By then the listener must be
  // gone, as the SDK outlives the component.
  engine::Destroy(handler);
  harness.Step();
  engine::LogCapture log;
  sdks.metrix.EmitAttribution({"", "", "", "", "", "ATTRIBUTED"});
  EXPECT_TRUE(log.Lines().empty()) << "a destroyed handler is not called back";
}

TEST_F(AnalyticsTest, GameAnalyticsStartsOnceWithThePublicIdAndLaterCopiesGo) {
  auto* first = engine::GameObject::Create("GameAnalytics");
  // The calls are checked without a step in between, so adding the component is enough to start
  // GameAnalytics.
  first->AddComponent<GameAnalyticsHandler>();
  EXPECT_EQ(sdks.gameAnalytics.calls,
            (std::vector<SdkCall>{{"Initialize", {}}, {"SetCustomId", {kDevicePublicId}}}));

  auto* copy = engine::GameObject::Create("GameAnalytics");
  // A raw pointer would dangle once the copy is destroyed; the Ref turns false instead and can be
  // tested.
  engine::Ref<engine::GameObject> copyRef(copy);
  copy->AddComponent<GameAnalyticsHandler>();
  harness.Step();
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(GameAnalyticsHandler::Instance().Get(), first->GetComponent<GameAnalyticsHandler>());
  EXPECT_EQ(sdks.gameAnalytics.calls.size(), 2u);

  // Whoever started GameAnalytics first, it is not started again.
  first->GetComponent<GameAnalyticsHandler>()->Initialize();
  GameAnalyticsHandler::InitializeGameAnalytics("someone-else");
  EXPECT_EQ(sdks.gameAnalytics.calls.size(), 2u);
}

TEST_F(AnalyticsTest, AppMetricaIsActivatedWithTheConfiguredKey) {
  engine::LogCapture log;
  AppMetricaActivator::Activate();
  // The whole list is compared, so a second activation or an extra call would fail the test as
  // well.
  EXPECT_EQ(sdks.appMetrica.calls, (std::vector<SdkCall>{{"Activate", {"desktop-appmetrica-key", "false"}}}));
  EXPECT_TRUE(log.Contains("✅ AppMetrica Activated!"));
}

TEST_F(AnalyticsTest, AnalyticsManagerBuildsTheFacadeWithoutTheEventServerOnce) {
  // Adding the component builds the facade straight away and stores it in the container, without
  // waiting for a frame.
  engine::GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
  auto wrapper = MainContainer::AnalyticsWrapper();
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->AnalyticsServices.size(), 3u);
  EXPECT_THROW(wrapper->GetAnalyticsService<CustomServerAnalyticsService>(), std::out_of_range);

  auto* copy = engine::GameObject::Create("Analytics");
  engine::Ref<engine::GameObject> copyRef(copy);
  copy->AddComponent<AnalyticsManager>();
  harness.Step();
  EXPECT_FALSE(copyRef);
  // The same pointer as before: the copy must go without building a facade, which would send Login
  // a second time.
  EXPECT_EQ(MainContainer::AnalyticsWrapper(), wrapper);
  EXPECT_EQ(sdks.gameAnalytics.calls.size(), 1u) << "Login was sent once";
}

TEST(PublicIdTest, OneWayStableAndEmptyForNoId) {
  // Written out as a literal, so a change of the hash or its length fails here. Such a change
  // would make known players look new to the services that store this id.
  EXPECT_EQ(foundation::PublicId::Of("device-7f3a"), "0eb795e6c8fc6d4b");
  EXPECT_EQ(foundation::PublicId::Of("device-7f3a"), foundation::PublicId::Of(std::string("device-7f3a")));
  EXPECT_NE(foundation::PublicId::Of("device-7f3b"), foundation::PublicId::Of("device-7f3a"));
  // No id stays empty instead of being hashed, since a hash would give players without an id one
  // shared, real-looking id.
  EXPECT_EQ(foundation::PublicId::Of(""), "");
}

}  // namespace
}  // namespace analytics_test
