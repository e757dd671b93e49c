#include <cstdio>
#include <memory>

#include "content/showcase/showcase_scene.h"
#include "platform/engine/world.h"
#include "platform/media/audio_device.h"
#include "platform/render/game_runner.h"
#include "platform/render/launch_options.h"

namespace {

// The scenes the game starts with; the first to open is build index 0.
void RegisterScenes(engine::SceneManager& scenes) {
  content::RegisterShowcaseScene(scenes);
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
  platform::GameRunner runner(*options);
  std::unique_ptr<platform::AudioDevice> audio;
  runner.beforeBoot = [&] {
    // Headless runs stay silent; a windowed game plays sound when the machine has an output.
    audio = platform::OpenAudioDevice(!options->headless);
    platform::AudioDevice::SetShared(audio.get());
  };
  runner.afterFrame = [&] { audio->Update(); };
  const int code = runner.Run([](engine::World& world) {
    RegisterScenes(world.scenes());
    world.scenes().LoadScene(0);
  });
  platform::AudioDevice::SetShared(nullptr);
  return code;
}
