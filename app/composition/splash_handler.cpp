/*
 * Drives the boot scene from the first service to the switch to the main menu. Start spawns one
 * coroutine that runs the steps in order, while the splash video plays in a second one beside it.
 * The two meet again through a flag: the end of the video sets _splashEnded, and the end of the
 * update check spawns a last coroutine that waits for it and then requests the scene load. Plain
 * steps are wrapped in Guarded, while the longer coroutines catch standard exceptions themselves.
 */
#include "app/composition/splash_handler.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <stdexcept>

#include "foundation/clock/time_manager.h"
#include "app/composition/main_container.h"
#include "foundation/loading/loading_manager.h"
#include "foundation/notifications/notification_builder.h"
#include "foundation/notifications/notification_handler.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/startup/kavru_splash_config.h"
#include "app/composition/splash_configurator.h"
#include "app/composition/splash_token_generator.h"
#include "foundation/video/video_player_popup.h"
#include "online/ab_test/ab_test_manager.h"
#include "online/analytics/analytics_services_setup.h"
#include "online/analytics/app_metrica_activator.h"
#include "online/analytics/custom_server_analytics_service.h"
#include "online/analytics/fire_base_initializer.h"
#include "online/nakama/nakama_manager.h"
#include "online/recovery/game_recovery_config.h"
#include "online/remote_config/remote_config_manager.h"
#include "online/update/nakama_game_update_checker.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/task_combinators.h"
#include "platform/engine/world.h"
#include "platform/services/notifications/notification_service.h"

namespace foundation {
namespace {

constexpr const char* kRecoveryConfigKey = "GameRecovery";

std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown error";
}

// A failed step of the start-up is logged and the next one runs: nothing here may keep the game from
// reaching the main menu.
template <class F>
void Guarded(const char* step, F&& run) {
  try {
    // Covers only what is thrown before run returns. Coroutines that are awaited therefore stay
    // outside Guarded and carry their own try blocks.
    run();
  } catch (...) {
    engine::Debug::LogError(std::string("❌ Start-up step ") + step +
                            " failed: " + Describe(std::current_exception()));
  }
}

int StoredInt(const std::string& key) {
  // A missing key reads as 0, so on a first start the callers' comparison with 1 finds the step
  // not done yet.
  return engine::World::Current().prefs().GetInt(key, 0);
}

platform::LocalNotification BuildRemindNotification(double fireTimeOffsetInMinutes) {
  return NotificationBuilder()
      .SetTitle(SplashHandler::kReminderTitle)
      .SetText(SplashHandler::kReminderText)
      .SetFireTime(fireTimeOffsetInMinutes)
      .Build();
}

}  // namespace

void SplashHandler::Start() {
  engine::Spawn(this, RunSequence());
}

engine::Task<> SplashHandler::RunSequence() {
  // Comes first, because it brings up the player data and the unique id before the steps below
  // run.
  Guarded("SplashConfigurator", [] { SplashConfigurator::DoConfig(); });
  Guarded("HandleAnalyticsServices", [] { online::AnalyticsServicesSetup::HandleAnalyticsServices(true); });
  PlaySplashVideo();
  Guarded("CheckForPlayerInventoryInitialization", [] { CheckForPlayerInventoryInitialization(); });
  Guarded("AppMetricaActivator", [] { online::AppMetricaActivator::Activate(); });
  // App-wide, so not tied to this scene: the bring-up outlives the switch to the main menu.
  Guarded("InitFireBase", [] { engine::Spawn(online::FireBaseInitializer::InitFireBase()); });
  co_await RunOnlineBlock();
  co_await EvaluateUpdate();
  Guarded("TrackPlayerGameStart", [] { TrackPlayerGameStart(); });
}

void SplashHandler::PlaySplashVideo() {
  engine::Spawn(this, PlaySplashVideoAsync());
}

engine::Task<> SplashHandler::PlaySplashVideoAsync() {
  try {
    engine::Assets& assets = engine::World::Current().assets();
    std::shared_ptr<KavruSplashConfig> loaded = assets.Load<KavruSplashConfig>(KavruSplashConfig::Key);
    // Copied, because the asset is released on the next line and the values are still needed while
    // the video plays.
    const KavruSplashConfig config = *loaded;
    assets.Release(loaded);
    if (config.splashVideoClipKey.empty()) {
      engine::Debug::Log("No splash video is configured.");
    } else {
      auto* popup = MainContainer::PopupManager()->ShowPopup<VideoPlayerPopup>(VideoPlayerPopup::PopupKey);
      if (!popup) throw std::runtime_error(std::string(VideoPlayerPopup::PopupKey) + " has no video player");
      co_await popup->PlayVideoClip(config.splashVideoClipKey, config.fadeDuration);
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("❌ Splash video not played: ") + e.what());
  }
  // Reached after a played, an unconfigured and a failed video alike. SwitchToMainMenuAfterSplash
  // waits for this flag without a limit, so a path that left it false would hold the game on this
  // scene.
  _splashEnded = true;
}

void SplashHandler::CheckForPlayerInventoryInitialization() {
  if (StoredInt(PlayerInventoryInitializationToken) == 1) return;
  // The grant and its token land together, so no start can grant it twice or leave it half given.
  PrefManager::Transaction grant;
  InitBaseInventory();
  engine::Assets& assets = engine::World::Current().assets();
  auto recovery = assets.Load<online::GameRecoveryConfig>(kRecoveryConfigKey);
  const std::string recoveryToken = recovery->recoveryToken;
  assets.Release(recovery);
  PrefManager::SaveBool(recoveryToken, true);
}

void SplashHandler::InitBaseInventory() {
  DataManager& data = *MainContainer::DataManager();
  data.Initialize();
  // Adds to what is stored instead of overwriting it: 5 coins become 1005. The method does not
  // look at the token, so a second direct call would add everything again;
  // CheckForPlayerInventoryInitialization is what keeps the grant to one.
  data.SetPlayerStar(data.PlayerStar() + 2);
  data.SetPlayerCoin(data.PlayerCoin() + 1000);
  data.SetPlayerCacheFromBarPowerup(data.PlayerCacheFromBarPowerup() + 3);
  data.SetPlayerCacheFromGamePowerup(data.PlayerCacheFromGamePowerup() + 3);
  data.SetPlayerMagnetPowerup(data.PlayerMagnetPowerup() + 3);
  data.SetPlayerPlusOnePowerup(data.PlayerPlusOnePowerup() + 3);
  PrefManager::SaveBool(PlayerInventoryInitializationToken, true);
}

engine::Task<> SplashHandler::RunOnlineBlock() {
  try {
    std::shared_ptr<online::NakamaManager> gateway = MainContainer::NakamaManager();
    // Raced against the limit here too: a bring-up that another flow began first (the clock's, with its
    // own limit) would otherwise be waited for in full before this check even starts its own.
    engine::Task<bool> health = gateway->GetServerHealth(kServerHealthTimeOut);
    engine::Task<> limit = engine::WallClockDelay(kServerHealthTimeOut);
    // Gives the position of the task that ended first: 0 for the health check, 1 for the limit. If
    // the limit wins, serverHealth stays false and the configuration steps below still run with
    // that value.
    const size_t first = co_await engine::WhenAny(health, limit);
    bool serverHealth = false;
    if (first == 0) serverHealth = co_await std::move(health);
    // Neither awaited nor tied to this component, so a slow answer does not hold up the start-up
    // and can still arrive after this scene is gone.
    engine::Spawn(RequestUpdateThresholds());
    std::shared_ptr<online::RemoteConfigManager> remoteConfig = MainContainer::RemoteConfigManager();
    co_await remoteConfig->FetchAllData(serverHealth);
    std::shared_ptr<online::AbTestManager> abTest = MainContainer::AbTestManager();
    // Comes after the fetch has finished, because the cohort data is added to the remote
    // configuration. The reminders follow last, so an exception in either step leaves them
    // unchanged.
    co_await abTest->AddCohortDataToRemoteConfigs(serverHealth);
    SetReminderNotification();
  } catch (const std::exception& e) {
    // The built-in and cached configuration stand in; the reminders stay as they were.
    engine::Debug::LogWarning(std::string("Start-up online steps stopped: ") + e.what());
  }
}

engine::Task<> SplashHandler::RequestUpdateThresholds() {
  std::shared_ptr<online::NakamaManager> gateway = MainContainer::NakamaManager();
  try {
    co_await gateway->NakamaGameUpdateChecker->GetUpdateBundleVersionCodes();
  } catch (const std::exception& e) {
    // The thresholds stored by an earlier run decide the update popup.
    engine::Debug::Log(std::string("Update thresholds not fetched: ") + e.what());
  }
}

void SplashHandler::SetReminderNotification() {
  NotificationHandler& notifications = *MainContainer::NotificationHandler();
  // A stored id may be another device's (a restore) or gone (a log-out): it is never cancelled.
  SplashTokenGenerator::ClearAllTokensData();

  // One reading of the clock, in whole seconds, serves both reminders, so they are measured from
  // the same moment: without a clock change, 1440 and 4320 minutes.
  const long long now = std::chrono::duration_cast<std::chrono::seconds>(
                            platform::NotificationService::Shared().Now().time_since_epoch())
                            .count();
  const double oneDay = MinutesUntilSameLocalTime(now, 1);
  const double threeDays = MinutesUntilSameLocalTime(now, 3);
  notifications.SendNotification(BuildRemindNotification(oneDay),
                                 SplashTokenGenerator::OneDayReminderNotificationId);
  notifications.SendNotification(BuildRemindNotification(threeDays),
                                 SplashTokenGenerator::ThreeDayReminderNotificationId);
}

double SplashHandler::MinutesUntilSameLocalTime(long long nowUnixSeconds, int days) {
  const std::time_t now = static_cast<std::time_t>(nowUnixSeconds);
  std::tm local{};
  localtime_r(&now, &local);
  // May run past the end of the month; mktime carries it over, so 30 January plus 3 days becomes 2
  // February.
  local.tm_mday += days;
  local.tm_isdst = -1;  // whatever is in force on that day
  // Turns the local time back into an instant. If the clocks go forward by an hour in between, one
  // day later is 82800 seconds away and the result is 1380, not 1440.
  const std::time_t later = std::mktime(&local);
  if (later == static_cast<std::time_t>(-1)) return days * 1440.0;
  // The default rounding mode rounds halves to even.
  return std::nearbyint(std::difftime(later, now) / 60.0);
}

engine::Task<> SplashHandler::EvaluateUpdate() {
  // A handle instead of a bare this: the popup may close when the component no longer exists, and
  // then the callback does nothing.
  engine::Ref<SplashHandler> self(this);
  std::function<void()> onUpdateClosed = [self] {
    if (self) self->OnUpdateCheckClosed();
  };
  try {
    std::shared_ptr<online::NakamaManager> gateway = MainContainer::NakamaManager();
    co_await gateway->NakamaGameUpdateChecker->EvaluateUpdatePopup(onUpdateClosed);
  } catch (const std::exception& e) {
    // A check that cannot be made is no reason to keep the player out of the game.
    engine::Debug::LogError(std::string("❌ Update check failed: ") + e.what());
    OnUpdateCheckClosed();
  }
}

void SplashHandler::OnUpdateCheckClosed() {
  // Only the first call passes, so the switch is spawned once even if the callback has run and the
  // check then fails as well.
  if (_updateCheckDone) return;
  _updateCheckDone = true;
  engine::Spawn(this, SwitchToMainMenuAfterSplash());
}

engine::Task<> SplashHandler::SwitchToMainMenuAfterSplash() {
  // Either side may be late: if the video has ended already the wait is over at once, otherwise
  // the switch is held here until it has.
  co_await engine::WaitUntil([this] { return _splashEnded; });
  _mainMenuRequested = true;
  // Not waited for; the switch runs on its own (it unloads this scene on the way).
  engine::Spawn(this, MainContainer::LoadingManager()->LoadSceneAsync(LoadingManager::TakeStartUpScene(),
                                                                      true, 0, 0.5f));
}

void SplashHandler::TrackPlayerGameStart() {
  std::shared_ptr<online::AnalyticsWrapper> analytics = MainContainer::AnalyticsWrapper();
  if (!analytics) throw std::runtime_error("no analytics services");
  const std::string now = FormatOpenTime(MainContainer::TimeManager()->GetDateTime());
  if (StoredInt(FirstOpenToken) != 1) {
    // Sent before the token is saved, so if sending throws, the next start tries again. On the
    // first start both events carry the same time.
    analytics->SendDataEvent<online::CustomServerAnalyticsService>("firstOpen", now);
    PrefManager::SaveBool(FirstOpenToken, true);
  }
  analytics->SendReplacingDataEvent<online::CustomServerAnalyticsService>("lastOpen", now);
}

std::string SplashHandler::FormatOpenTime(const DateTime& time) {
  char text[32];
  // Month first, padded with zeros: 5 January 2026, 9:03:07 gives 01/05/2026 09:03:07, which is 19
  // characters and fits the buffer.
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", time.Month(), time.Day(), time.Year(),
                time.Hour(), time.Minute(), time.Second());
  return text;
}

}  // namespace foundation
