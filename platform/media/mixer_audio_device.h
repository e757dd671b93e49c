#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/media/audio_device.h"

struct Mix_Chunk;

namespace platform {

// Sound through SDL2_mixer. Clips are decoded on first play and kept while the device lives.
class MixerAudioDevice : public AudioDevice {
 public:
  // Null when no audio device opens.
  static std::unique_ptr<MixerAudioDevice> Open(Clock clock = {});
  ~MixerAudioDevice() override;
  const char* name() const override { return "SDL2_mixer"; }

 protected:
  bool Start(int channel, const engine::AudioClip& clip, bool loop, float volume) override;
  void Halt(int channel) override;
  void ApplyVolume(int channel, float volume) override;
  void ApplyLoop(int channel, bool loop, double remainingInPass) override;
  void OnUpdate() override;

 private:
  using AudioDevice::AudioDevice;
  Mix_Chunk* Chunk(const engine::AudioClip& clip);
  std::map<std::string, Mix_Chunk*> _chunks;
  std::array<bool, kChannels> _reloop{};
};

}  // namespace platform
