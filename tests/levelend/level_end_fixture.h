#pragma once
// The core-game scene on the headless harness with the real level modes, the popup display of the
// boot scene and recording analytics services.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/game_scenes.h"
#include "core_game/end_game/duel_win_lose_observer.h"
#include "core_game/end_game/end_game_notifier.h"
#include "core_game/end_game/win_streak_observer.h"
#include "core_game/end_game/yalda_observer.h"
#include "core_game/level_flow/level_manager.h"
#include "core_game/level_modes/score_base_level_generator.h"
#include "core_game/level_modes/yalda_level_generator.h"
#include "app/composition/core_game_container.h"
#include "app/composition/main_container.h"
#include "foundation/hearts/heart_manager.h"
#include "foundation/loading/loading_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_previewer.h"
#include "foundation/prefs/pref_manager.h"
#include "home/core_changes/player_recent_core_changed_data.h"
#include "live_ops/duel/duel_logic.h"
#include "online/analytics/analytics_wrapper.h"
#include "online/analytics/fire_base_analytics_service.h"
#include "online/analytics/game_analytics_service.h"
#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/world.h"
#include "tests/shared/recording_analytics.h"
#include "tests/story/past_the_intro.h"

namespace levelend_test {

using foundation::CoreGameContainer;
using foundation::MainContainer;

using RecordingAnalytics = shared_test::RecordingAnalytics;

// Counts what the three competitions' observers heard.
struct ObserverCounts {
  int streakWins = 0, streakLosses = 0, duelWins = 0, duelLosses = 0, yaldaWins = 0, yaldaLosses = 0;
};

class LevelEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::PrefManager::ResetForTests();
    // A player who has had the first set of hearts, so the main menu grants none.
    h.world().prefs().SetInt("HasFirstHeart", 1);
    story_testing::MarkFirstIntroSeen(h.world().prefs());
    // ... who has seen every powerup's preview, so that no preview queues ahead of a level-end popup.
    for (const char* type : {"CacheFromBarPowerup", "CacheFromGamePowerup", "MagnetPowerup", "PlusOnePowerup"})
      foundation::PrefManager::SaveBool(std::string("PowerupPreview_") + type, true);
    content::RegisterGameContent(h.world());
    h.world().scenes().Register("TestBoot", 9, [](engine::Scene&) {
      engine::GameObject* display = engine::GameObject::Create("PopupDisplay");
      display->AddComponent<foundation::PopupPreviewer>();
      display->AddComponent<foundation::PopupManagementController>();
      engine::DontDestroyOnLoad(display);
    });
    h.world().scenes().LoadScene("TestBoot");
    h.Step();
    MainContainer::LoadingManager()->Init();
    auto wrapper = std::make_shared<online::AnalyticsWrapper>();
    wrapper->AnalyticsServices.push_back({typeid(online::GameAnalyticsService), gameAnalytics});
    wrapper->AnalyticsServices.push_back({typeid(online::FireBaseAnalyticsService), firebase});
    MainContainer::AnalyticsWrapper() = wrapper;
  }
  void TearDown() override { foundation::PrefManager::ResetForTests(); }

  foundation::DataManager& Data() {
    auto& data = *MainContainer::DataManager();
    data.Initialize();
    return data;
  }
  home::PlayerRecentCoreChangedData& Gains() { return *MainContainer::PlayerRecentCoreChangedData(); }
  core_game::LevelManager& Level() { return *CoreGameContainer::LevelManager(); }

  // The mode of class Mode, made once and current, and its level in the core-game scene.
  template <class Mode>
  std::shared_ptr<Mode> Play() {
    auto& slot = MainContainer::LevelGenerators()[typeid(Mode)];
    if (!slot) slot = std::make_shared<Mode>();
    MainContainer::CurrentLevelGenerator() = slot;
    h.world().scenes().LoadScene("CoreGame");
    h.Frames(3);
    return std::static_pointer_cast<Mode>(slot);
  }
  std::shared_ptr<core_game::ScoreBaseLevelGenerator> PlayMain(int playerScore = 0) {
    Data().SetPlayerScore(playerScore);
    return Play<core_game::ScoreBaseLevelGenerator>();
  }

  // The popup on screen, as T; null when none is or it is of another kind.
  template <class T>
  T* Active() {
    engine::GameObject* popup = MainContainer::PopupManager()->GetAtivePopup();
    return popup ? popup->GetComponent<T>() : nullptr;
  }
  // Lets the queue show the next popup and its enter animation end.
  void Settle() { h.RunFor(1.0); }
  void Tap(const engine::Component* component) {
    ASSERT_NE(component, nullptr);
    engine::testkit::Tap(h, *component);
    h.Frames(2);
  }
  std::string ActiveSceneName() {
    engine::Scene* scene = h.world().scenes().GetActiveScene();
    return scene ? scene->name() : "";
  }

  // One observer of each competition, attached as the competitions attach them.
  void AttachObservers() {
    auto& notifier = *MainContainer::EndGameNotifier();
    auto streak = std::make_shared<core_game::WinStreakObserver>([this] { ++heard.streakWins; },
                                                                 [this] { ++heard.streakLosses; });
    notifier.AttachWinObserver(streak);
    notifier.AttachLoseObserver(streak);
    auto duel = std::make_shared<core_game::DuelWinLoseObserver>(
        live_ops::DuelLogic::TakesPartInRunningDuel, [this] { ++heard.duelWins; }, [this] { ++heard.duelLosses; });
    notifier.AttachWinObserver(duel);
    notifier.AttachLoseObserver(duel);
    auto yalda = std::make_shared<core_game::YaldaObserver>([this] { ++heard.yaldaWins; },
                                                            [this] { ++heard.yaldaLosses; });
    notifier.AttachWinObserver(yalda);
    notifier.AttachLoseObserver(yalda);
  }

  engine::testkit::Harness h;
  std::shared_ptr<RecordingAnalytics> gameAnalytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<RecordingAnalytics> firebase = std::make_shared<RecordingAnalytics>();
  ObserverCounts heard;
};

}  // namespace levelend_test
