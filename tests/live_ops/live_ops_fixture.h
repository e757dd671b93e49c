#pragma once
// The live-ops services on the headless harness: the game clock driven by the harness from a device
// clock the test sets, the popup display, recording analytics, an event registry the test writes and
// configurations that the test's own loader hands out by key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "app/composition/main_container.h"
#include "content/scenes/game_scenes.h"
#include "foundation/clock/time_manager.h"
#include "foundation/clock/time_tracking_controller.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/device_identifier.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_previewer.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/date_time.h"
#include "foundation/utils/token_generation.h"
#include "kashi_build_paths.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/events/block_popups.h"
#include "live_ops/events/event_activator.h"
#include "live_ops/events/event_button_activation_view.h"
#include "live_ops/events/event_button_activator.h"
#include "live_ops/events/event_popup_player.h"
#include "live_ops/events/i_event_config_loader.h"
#include "online/analytics/analytics_wrapper.h"
#include "online/analytics/fire_base_analytics_service.h"
#include "online/analytics/game_analytics_service.h"
#include "platform/engine/assets.h"
#include "platform/engine/class_registry.h"
#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/world.h"
#include "tests/net/loopback.h"
#include "tests/shared/recording_analytics.h"

namespace live_ops_test {

using foundation::MainContainer;
using foundation::PrefManager;
using foundation::TokenGeneration;

constexpr int64_t kSecond = foundation::TimeSpan::TicksPerSecond;
constexpr int64_t kHour = foundation::TimeSpan::TicksPerHour;
constexpr int64_t kDay = foundation::TimeSpan::TicksPerDay;
// 2026-03-01 00:00 UTC.
constexpr int64_t kMidnight = 639'079'200'000'000'000;

// Three event configuration classes, so that three events can be active side by side.
struct EventA : live_ops::BaseLiveOpsEventConfig {};
struct EventB : live_ops::BaseLiveOpsEventConfig {};
struct EventC : live_ops::BaseLiveOpsEventConfig {};

// Hands out the configuration the test put under the registry entry's key (none for an unknown key).
// While `hold` is set it waits before answering, as a loader waiting for remote configuration does.
class TableLoader : public live_ops::IEventConfigLoader {
 public:
  static constexpr const char* kClassName = "Tests.LiveOps.TableLoader";
  static std::map<std::string, std::shared_ptr<live_ops::BaseLiveOpsEventConfig>>& Table() {
    static std::map<std::string, std::shared_ptr<live_ops::BaseLiveOpsEventConfig>> table;
    return table;
  }
  static inline bool hold = false;
  static inline int calls = 0;

  engine::Task<std::shared_ptr<live_ops::BaseLiveOpsEventConfig>> LoadConfig(
      std::string defaultKey) override {
    ++calls;
    if (hold) {
      engine::Task<> released = engine::WaitUntil([] { return !hold; });
      co_await std::move(released);
    }
    if (defaultKey == "throws") throw std::runtime_error("a broken configuration");
    auto it = Table().find(defaultKey);
    co_return it == Table().end() ? nullptr : it->second;
  }
};

using RecordingAnalytics = shared_test::RecordingAnalytics;

class LiveOpsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefManager::ResetForTests();
    MainContainer::ResetForTests();
    TableLoader::Table().clear();
    TableLoader::hold = false;
    TableLoader::calls = 0;
    engine::ClassRegistry::Register<live_ops::IEventConfigLoader, TableLoader>(TableLoader::kClassName);
    foundation::TimeManager::SetDeviceClock([this] { return deviceNow; });
    foundation::DeviceIdentifier::SetSource([] { return std::string("live-ops-test-device"); });
    assetRoot = std::filesystem::temp_directory_path() /
                ("kashi_live_ops_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(assetRoot);
    std::filesystem::create_directories(assetRoot / "config");
    // The game server stays unreachable unless the test has one: the clock's first use asks it for its
    // time.
    std::ofstream(assetRoot / "config/NakamaConfig.json")
        << R"({"serverKey":")" << kServerKey << R"(","host":"127.0.0.1","port":)"
        << (serverPort ? serverPort : nettest::ClosedPort()) << "}";
    h.world().assets().SetRoots({assetRoot, KASHI_ASSET_DIR, KASHI_GENERATED_ASSET_DIR});
    content::RegisterGameContent(h.world());
    RegisterFixtureTemplates();
    h.world().scenes().Register("TestBoot", 9, [](engine::Scene&) {
      engine::GameObject* display = engine::GameObject::Create("PopupDisplay");
      display->AddComponent<foundation::PopupPreviewer>();
      display->AddComponent<foundation::PopupManagementController>();
      engine::DontDestroyOnLoad(display);
      engine::Instantiate("SoundPlayer");
    });
    h.world().scenes().LoadScene("TestBoot");
    h.Step();
    StartServices();
  }
  void TearDown() override {
    foundation::TimeManager::SetDeviceClock(nullptr);
    foundation::DeviceIdentifier::SetSource(nullptr);
    MainContainer::ResetForTests();
    PrefManager::ResetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(assetRoot, ignored);
  }

  // The services of a new launch on the same store, the device clock at `now`, and the harness's
  // clock driver started anew from it.
  void Relaunch(int64_t now) {
    MainContainer::ResetForTests();
    deviceNow = now;
    if (auto* driver = h.Find("Clock")) engine::Destroy(driver);
    h.Step();
    StartServices();
  }
  void StartServices() {
    MainContainer::DataManager()->Initialize();
    auto wrapper = std::make_shared<online::AnalyticsWrapper>();
    gameAnalytics = std::make_shared<RecordingAnalytics>();
    firebase = std::make_shared<RecordingAnalytics>();
    wrapper->AnalyticsServices.push_back({typeid(online::GameAnalyticsService), gameAnalytics});
    wrapper->AnalyticsServices.push_back({typeid(online::FireBaseAnalyticsService), firebase});
    MainContainer::AnalyticsWrapper() = wrapper;
    // The boot scene's popup display serves the popup manager of each launch.
    if (engine::GameObject* display = h.Find("PopupDisplay"))
      MainContainer::PopupManager()->SetPopupPreviewer(display->GetComponent<foundation::PopupPreviewer>());
    engine::GameObject* clock = engine::GameObject::Create("Clock");
    clock->AddComponent<foundation::TimeTrackingController>();
    engine::DontDestroyOnLoad(clock);
    MainContainer::TimerManager()->Init();
  }

  // The registry asset: one entry per (loader, key), in order.
  void WriteRegistry(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::ofstream out(assetRoot / "config/EventActivatorRepo.json");
    out << R"({"EventConfigLoaderCollection":[)";
    for (size_t i = 0; i < entries.size(); ++i)
      out << (i ? "," : "") << R"({"EventConfigLoader":")" << entries[i].first
          << R"(","EventConfigDefaultKey":")" << entries[i].second << R"("})";
    out << "]}";
  }
  // An event under the table loader: the registry lists the given events in order.
  template <class Config>
  std::shared_ptr<Config> Event(const std::string& id, int64_t durationSeconds = 3600) {
    auto config = std::make_shared<Config>();
    config->eventId = id;
    config->duration = foundation::TimeSpanWrapper(0, 0, 0, static_cast<int>(durationSeconds));
    TableLoader::Table()[id] = config;
    return config;
  }
  void Register(const std::vector<std::string>& ids) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& id : ids) entries.emplace_back(TableLoader::kClassName, id);
    WriteRegistry(entries);
  }

  live_ops::LiveOpsSubContainer& LiveOps() {
    auto& liveOps = *MainContainer::LiveOpsSubContainer();
    liveOps.Init();
    return liveOps;
  }
  live_ops::EventActivator& Activator() { return *LiveOps().EventActivator; }
  // One activation check, spawned as the main menu spawns it, with a frame for its waits.
  void Check() {
    engine::Spawn(Activator().CheckForEventsActivation());
    h.Frames(2);
  }
  template <class Config>
  std::shared_ptr<live_ops::EventActivationModel> Model() {
    auto& models = LiveOps().EventModelCollection;
    return models.ContainsKey(typeid(Config)) ? models.Item(typeid(Config)) : nullptr;
  }
  std::vector<std::type_index> ActiveOrder() { return LiveOps().EventModelCollection.Keys(); }

  int64_t Now() { return MainContainer::TimeManager()->GetEpochTime(); }
  // Moves the game clock on through the harness: one frame of that much real time (its whole seconds
  // tick at once), then a few ordinary frames for what waits on it.
  void Advance(int64_t seconds) {
    const double step = h.world().time().fixedDeltaTime;
    h.world().time().fixedDeltaTime = 1.0;
    h.Step(static_cast<double>(seconds));
    h.world().time().fixedDeltaTime = step;
    h.Frames(20);
  }
  foundation::TimerManager& Timers() { return *MainContainer::TimerManager(); }
  static int64_t StoredStart(const std::string& id) {
    return PrefManager::LoadLong(TokenGeneration::GenerateStartToken(id), 0);
  }
  static bool HasStartKey(const std::string& id) {
    return PrefManager::HasData(TokenGeneration::GenerateStartToken(id));
  }
  static std::string EndRecord(const std::string& id) {
    const std::string key = TokenGeneration::GenerateEndToken(id);
    return PrefManager::HasData(key)
               ? PrefManager::LoadString(key, PrefManager::LoadBool(key, false) ? "1" : "0")
               : "";
  }

  // The view the main menu registers: two bars on a canvas-less object.
  live_ops::EventButtonActivationView* MakeBars() {
    engine::GameObject* root = engine::GameObject::Create("EventBars");
    engine::GameObject* left = engine::GameObject::Create("Left", root);
    engine::GameObject* right = engine::GameObject::Create("Right", root);
    auto* view =
        engine::GameObject::Create("View", root)->AddComponent<live_ops::EventButtonActivationView>();
    view->leftBarTransform = &left->transform();
    view->rightBarTransform = &right->transform();
    return view;
  }
  static std::vector<std::string> BarButtons(const engine::RectTransform* bar) {
    std::vector<std::string> names;
    for (int i = 0; bar && i < bar->childCount(); ++i) names.push_back(bar->GetChild(i)->gameObject().name);
    return names;
  }

  // Popups and buttons by key: "Fixture-Button-<id>" (its object named after the event),
  // "Fixture-Popup" (a plain popup), "Fixture-WinBlock", "Fixture-LoseBlock", "Fixture-StartBlock",
  // "Fixture-Exit" (a level exit warning).
  void RegisterFixtureTemplates();
  // The popup on screen, or null.
  engine::GameObject* ActivePopup() { return MainContainer::PopupManager()->GetAtivePopup(); }
  std::string ActivePopupName() {
    engine::GameObject* popup = ActivePopup();
    return popup ? popup->name : "";
  }
  // Closes the popup on screen as its close button would, and lets the queue show the next.
  void CloseActive() {
    auto* popup = ActivePopup() ? ActivePopup()->GetComponent<foundation::BasePopupController>() : nullptr;
    ASSERT_NE(popup, nullptr) << "no popup on screen";
    popup->Close();
    h.Frames(5);
  }
  // Popups of a template alive in the scenes (queued or shown).
  int Alive(const std::string& name);

  static constexpr const char* kServerKey = "live-ops-test-key";
  // Set before SetUp to play against a server listening there.
  int serverPort = 0;
  engine::testkit::Harness h;
  int64_t deviceNow = kMidnight + 10 * kHour;
  std::filesystem::path assetRoot;
  std::shared_ptr<RecordingAnalytics> gameAnalytics;
  std::shared_ptr<RecordingAnalytics> firebase;
};

}  // namespace live_ops_test
