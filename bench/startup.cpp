// Cold start to the interactive main menu: a new world (one run of the game) over an empty data folder,
// the boot scene's whole start-up, the switch behind the loading screen, until the loading screen has
// gone. The splash clip is skipped; the game server is either out of reach (refused at once) or the
// loopback devserver. Frames follow the wall clock, as the network does, so the figures include the
// loading screen's designed 1.3 s (0.5 s fade-in, 0.3 s hold, 0.5 s fade-out); "to_switch" is the
// start-up's own share, up to its request for the main menu.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "content/scenes/game_scenes.h"
#include "app/composition/main_container.h"
#include "foundation/loading/loading_player.h"
#include "foundation/prefs/pref_manager.h"
#include "app/composition/splash_handler.h"
#include "online/event_server/data_event_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"
#include "tools/devserver/dev_server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A loopback port nobody listens on.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

struct Run {
  double toSwitch = -1, interactive = -1;
};

Run ColdStart(const fs::path& assets) {
  const fs::path data = assets.parent_path() / "data";
  fs::remove_all(data);
  fs::create_directories(data);
  foundation::PrefManager::ResetForTests();
  engine::testkit::Harness harness;
  engine::World& world = harness.world();
  world.SetPrefs(std::make_unique<engine::SqlitePrefs>((data / "prefs.db").string()));
  auto roots = world.assets().Roots();
  roots.insert(roots.begin(), assets);
  world.assets().SetRoots(roots);

  const auto start = Clock::now();
  auto since = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  content::RegisterGameContent(world);
  world.scenes().LoadScene(0);
  engine::Ref<foundation::SplashHandler> splash =
      harness.Find("SplashHandler")->GetComponent<foundation::SplashHandler>();
  Run run;
  auto last = start;
  while (since() < 10) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    const auto now = Clock::now();
    harness.Step(std::chrono::duration<double>(now - last).count());
    last = now;
    if (run.toSwitch < 0 && splash && splash->mainMenuRequested()) run.toSwitch = since();
    foundation::LoadingPlayer* loading = foundation::MainContainer::LoadingPlayer().Get();
    if (world.scenes().GetSceneByName("MainMenu") && loading && !loading->canvasObject->activeSelf()) {
      run.interactive = since();
      break;
    }
  }
  return run;
}

void WriteAsset(const fs::path& assets, const std::string& key, const std::string& json) {
  std::ofstream(assets / "config" / (key + ".json")) << json;
}

void Measure(benchmark::State& state, const fs::path& assets) {
  engine::LogCapture quiet;  // the start-up's offline errors are not the benchmark's output
  double toSwitch = 0, interactive = 0;
  int runs = 0;
  for (auto _ : state) {
    const Run run = ColdStart(assets);
    if (run.interactive < 0) {
      state.SkipWithError("the main menu never became interactive");
      break;
    }
    toSwitch += run.toSwitch;
    interactive += run.interactive;
    ++runs;
  }
  if (runs > 0) {
    state.counters["to_switch_ms"] = 1000 * toSwitch / runs;
    state.counters["interactive_ms"] = 1000 * interactive / runs;
  }
}

fs::path AssetFolder(const char* name) {
  const fs::path folder =
      fs::temp_directory_path() / ("kashi-bench-startup-" + std::to_string(::getpid()) + name);
  fs::create_directories(folder / "assets" / "config");
  WriteAsset(folder / "assets", "KavruSplashConfig", R"({"splashVideoClipKey":"","fadeDuration":0.5})");
  return folder / "assets";
}

void BM_ColdStartOffline(benchmark::State& state) {
  const fs::path assets = AssetFolder("-offline");
  WriteAsset(assets, "NakamaConfig",
             R"({"serverKey":"defaultkey","host":"127.0.0.1","port":)" + std::to_string(ClosedPort()) + "}");
  Measure(state, assets);
  fs::remove_all(assets.parent_path());
}
BENCHMARK(BM_ColdStartOffline)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ColdStartDevServer(benchmark::State& state) {
  const fs::path assets = AssetFolder("-devserver");
  devserver::DevServerConfig config;
  config.serverKey = "bench-startup-key";
  devserver::DevServer server(config);
  const int port = server.Start(0);
  WriteAsset(assets, "NakamaConfig",
             R"({"serverKey":"bench-startup-key","host":"127.0.0.1","port":)" + std::to_string(port) + "}");
  server.WriteSystemObject("RemoteConfig", "GameConfig", R"({"CoinWorth":250})");
  Measure(state, assets);
  server.Stop();
  fs::remove_all(assets.parent_path());
}
BENCHMARK(BM_ColdStartDevServer)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
