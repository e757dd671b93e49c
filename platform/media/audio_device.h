#pragma once
#include <array>
#include <functional>
#include <memory>

#include "platform/engine/audio_clip.h"

namespace platform {

// The sound output: numbered channels, each playing one clip at a time. Every backend keeps each
// channel's clip time on the world's clock, so a clip's position and its end are the same whether the
// sound is heard or not (tests await a sound's start and end through them).
class AudioDevice {
 public:
  static constexpr int kChannels = 16;
  using Clock = std::function<double()>;  // seconds

  // `clock` defaults to the current world's realtimeSinceStartup (manual in tests, the wall clock in
  // the game).
  explicit AudioDevice(Clock clock = {});
  virtual ~AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Starts `clip` from its beginning on `channel`, or on the first free channel when -1, replacing
  // what played there. Returns the channel, or -1 when no channel is free or the clip cannot be played.
  int Play(std::shared_ptr<const engine::AudioClip> clip, int channel = -1, bool loop = false,
           float volume = 1);
  void Stop(int channel);
  void StopAll();
  void SetVolume(int channel, float volume);  // 0..1
  float Volume(int channel) const;
  // A looping clip starts over at its end; turning looping off lets the current pass finish.
  void SetLoop(int channel, bool loop);
  bool IsPlaying(int channel) const;
  // Seconds into the clip; 0 when the channel is idle.
  double Position(int channel) const;
  std::shared_ptr<const engine::AudioClip> Clip(int channel) const;
  // Once a frame: retires finished channels.
  void Update();

  virtual const char* name() const = 0;

  // The device game code plays through; a silent one until the app installs its own.
  static AudioDevice& Shared();
  static void SetShared(AudioDevice* device);

 protected:
  // Backend hooks; channel bookkeeping and clip time are done here.
  virtual bool Start(int channel, const engine::AudioClip& clip, bool loop, float volume) = 0;
  virtual void Halt(int channel) = 0;
  virtual void ApplyVolume(int channel, float volume) = 0;
  virtual void ApplyLoop(int channel, bool loop, double remainingInPass) {}
  virtual void OnUpdate() {}

 private:
  struct Channel {
    std::shared_ptr<const engine::AudioClip> clip;
    double start = 0;
    bool loop = false;
    float volume = 1;
  };
  double Now() const;
  bool Valid(int channel) const { return channel >= 0 && channel < kChannels; }
  bool Live(const Channel& c, double now) const;
  Clock _clock;
  std::array<Channel, kChannels> _channels;
};

// Plays nothing and keeps clip time: headless runs, tests, machines without sound.
class SilentAudioDevice : public AudioDevice {
 public:
  using AudioDevice::AudioDevice;
  const char* name() const override { return "silent"; }

 protected:
  bool Start(int, const engine::AudioClip&, bool, float) override { return true; }
  void Halt(int) override {}
  void ApplyVolume(int, float) override {}
};

// SDL2_mixer when an audio device opens (`allowHardware`), else the silent device.
std::unique_ptr<AudioDevice> OpenAudioDevice(bool allowHardware, AudioDevice::Clock clock = {});

}  // namespace platform
