#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/composition/main_container.h"
#include "content/core_game/direct_level_generator.h"
#include "content/scenes/game_scenes.h"
#include "content/scenes/run_helpers.h"
#include "content/showcase/showcase_scene.h"
#include "content/video/splash_scene.h"
#include "foundation/loading/loading_manager.h"
#include "foundation/notifications/sprite_io_handler.h"
#include "foundation/player_data/device_identifier.h"
#include "foundation/popups/flow_text_popup.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/utils/screen_metrics.h"
#include "home/payment/myket_payment.h"
#include "online/nakama/nakama_config.h"
#include "online/update/update_reward_evaluator.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/media/audio_device.h"
#include "platform/render/game_runner.h"
#include "platform/render/launch_options.h"
#include "platform/services/analytics/desktop_analytics.h"
#include "platform/services/billing/desktop_store_billing.h"
#include "platform/services/device/device_id.h"
#include "platform/services/notifications/desktop_notification_service.h"
#include "platform/services/remote_config/desktop_remote_config.h"
#include "platform/services/share/share_sheet.h"
#include "platform/services/url/url_opener.h"

namespace {

// The game's scenes and templates, and the showcase and the splash clip (opened by name only).
void RegisterContent(engine::World& world) {
  content::RegisterGameContent(world);
  content::RegisterShowcaseScene(world.scenes());
  content::RegisterSplashScene(world.scenes());
}

// The registered spelling of a scene named on the command line in any case; none for an unknown name.
std::optional<std::string> SceneName(std::string_view asked) {
  for (std::string_view known : {"Boot", "MainMenu", "CoreGame", "Showcase", "Splash"})
    if (std::equal(known.begin(), known.end(), asked.begin(), asked.end(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return std::string(known);
  return std::nullopt;
}

// The update reward is granted through the game's claim popup, under the reward's title.
void InstallUpdateRewardClaimer() {
  online::UpdateRewardEvaluator::SetRewardClaimer([](const std::string& title,
                                                     const std::vector<foundation::ClaimRewardModel>& rewards,
                                                     foundation::RewardContext context) {
    auto* popup = foundation::MainContainer::PopupManager()->ShowPopup<foundation::ClaimRewardPopup>(
        foundation::ClaimRewardPopup::PopupKey);
    if (!popup) {
      engine::Debug::LogError("Update reward: the reward popup could not be made");
      return;
    }
    popup->SetTitle(title);
    popup->ClaimReward(rewards, context);
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = platform::ParseLaunchOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "kashi: %s\n%s", error.c_str(), platform::kLaunchUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(platform::kLaunchUsage, stdout);
    return 0;
  }
  // The game server: the configuration asset's, unless the command line or the environment names another.
  online::NakamaConfigOverride server{options->server, "", ""};
  if (const char* key = std::getenv("KASHI_SERVER_KEY")) server.serverKey = key;
  if (const char* ca = std::getenv("KASHI_SERVER_CA_FILE")) server.caFile = ca;
  {
    online::NakamaConfig probe;
    if (!online::ApplyNakamaConfigOverride(server, probe, error)) {
      std::fprintf(stderr, "kashi: --server: %s\n", error.c_str());
      return 2;
    }
  }
  online::SetNakamaConfigOverride(server);
  std::optional<std::string> scene;
  if (!options->scene.empty() && !(scene = SceneName(options->scene))) {
    std::fprintf(stderr, "kashi: no scene named %s\n", options->scene.c_str());
    return 2;
  }
  // Local notifications: scheduled in a file in the data folder, shown in the window when due (and by
  // the desktop's own notification service when a window is open).
  platform::DesktopNotificationService notifications(
      {std::filesystem::path(options->dataDir) / "notifications.json", !options->headless});
  platform::NotificationService::SetShared(&notifications);
  // The desktop has no hardware id to offer: the device's id is made when first asked for, and the
  // start-up keeps it with the player's data, so only a fresh data folder ever uses a new one.
  foundation::DeviceIdentifier::SetSource([id = std::optional<std::string>()]() mutable {
    if (!id) id = platform::NewDeviceId();
    return *id;
  });
  // The store: a local catalogue, a purchase dialog in the window, and the paid purchases it has not
  // been told to consume kept beside the player's data. A store build sets its market key here.
  platform::DesktopStoreBilling store(std::filesystem::path(options->dataDir) / "store_purchases.json");
  platform::StoreBilling::SetShared(&store);
  if (const char* key = std::getenv("KASHI_MARKET_KEY")) payment::MyketPayment::SetMarketKeyOverride(key);
  // A build newer than the one this device last settled pays its reward through the claim popup.
  InstallUpdateRewardClaimer();
  // Store links open in the desktop's browser.
  platform::DesktopUrlOpener urlOpener;
  platform::UrlOpener::SetShared(&urlOpener);
  // What the player shares goes on the clipboard, and a toast says so.
  platform::DesktopShareSheet shareSheet([] {
    try {
      foundation::FlowTextPopup::Show("متن دعوت و نشانی بازی کپی شد؛ هر جا خواستی بفرستش",
                                      engine::Color::White(), 2.5f);
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(std::string("The share notice cannot be shown: ") + e.what());
    }
  });
  platform::ShareSheet::SetShared(&shareSheet);
  foundation::SpriteIOHandler::SetPersistentDataPath(options->dataDir);
  // The desktop's remote-configuration services read their values from files beside the player's data.
  platform::SetRemoteConfigFolder(options->dataDir);
  platform::GameRunner runner(*options);
  std::unique_ptr<platform::AudioDevice> audio;
  runner.beforeBoot = [&] {
    // Headless runs stay silent; a windowed game plays sound when the machine has an output.
    audio = platform::OpenAudioDevice(!options->headless);
    platform::AudioDevice::SetShared(audio.get());
    // What the game reports to the analytics services is kept beside the player's data.
    platform::SetAnalyticsFolder(std::filesystem::path(options->dataDir) / "analytics");
  };
  runner.afterFrame = [&] { audio->Update(); };
  // A headless run has no screen; the interface then keeps its reference width.
  if (!options->headless)
    foundation::ScreenMetrics::SetWidthSource([width = options->windowWidth] { return width; });
  const int level = options->level;
  const bool dev = options->dev;
  bool noSuchLevel = false;
  const int code = runner.Run([&scene, &notifications, &noSuchLevel, level, dev](engine::World& world) {
    RegisterContent(world);
    if (level >= 0 && level >= content::MainLevelCount(world)) {
      std::fprintf(stderr, "kashi: --level %d: the main list has levels 0 to %d\n", level,
                   content::MainLevelCount(world) - 1);
      noSuchLevel = true;
      world.QueueQuit();
      return;
    }
    content::InstallRunHelpers(world, notifications, dev);
    // The developer's level start: the level asked for, or the player's own, after the same start-up
    // as the main menu's (the popup display, the player's data, the services), so that it ends as a
    // level played from the menu does.
    if (scene == "CoreGame") {
      content::StartLevelDirectly(level >= 0 ? std::optional<int>(level) : std::nullopt);
      foundation::LoadingManager::SetStartUpScene(foundation::SceneType::CoreGame);
      scene.reset();
    }
    if (scene)
      world.scenes().LoadScene(*scene);
    else
      world.scenes().LoadScene(0);
  });
  platform::AudioDevice::SetShared(nullptr);
  platform::NotificationService::SetShared(nullptr);
  platform::StoreBilling::SetShared(nullptr);
  platform::UrlOpener::SetShared(nullptr);
  platform::ShareSheet::SetShared(nullptr);
  foundation::DeviceIdentifier::SetSource(nullptr);
  online::UpdateRewardEvaluator::SetRewardClaimer(nullptr);
  return noSuchLevel ? 2 : code;
}
