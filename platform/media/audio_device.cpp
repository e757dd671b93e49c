/*
 * Keeps the record of every channel and leaves the audible part to the backend hooks. Whether a
 * channel plays is worked out from its clip, start time and loop flag against the clock; the
 * backend is not asked. Play and Stop write the records, the queries read them, and Update clears
 * those whose clip has run out before the backend does its own work for the frame.
 */
#include "platform/media/audio_device.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/world.h"

namespace platform {
namespace {

AudioDevice* gShared = nullptr;

}  // namespace

AudioDevice::AudioDevice(Clock clock) : _clock(std::move(clock)) {}

double AudioDevice::Now() const {
  if (_clock) return _clock();
  engine::World* w = engine::World::TryCurrent();
  return w ? w->time().realtimeSinceStartup : 0;
}

// A looping clip stays live as long as its duration is above 0. Any other ends once its duration
// has passed: a 2 s clip started at 10 is over at exactly 12.
bool AudioDevice::Live(const Channel& c, double now) const {
  if (!c.clip) return false;
  return c.loop ? c.clip->duration > 0 : now - c.start < c.clip->duration;
}

int AudioDevice::Play(std::shared_ptr<const engine::AudioClip> clip, int channel, bool loop, float volume) {
  if (!clip) return -1;
  const double now = Now();
  if (channel < 0) {
    for (int i = 0; i < kChannels && channel < 0; ++i)
      if (!Live(_channels[i], now)) channel = i;
    if (channel < 0) return -1;
  }
  if (!Valid(channel)) return -1;
  volume = std::clamp(volume, 0.f, 1.f);
  if (_channels[channel].clip) Halt(channel);
  // Cleared before Start, so a clip the backend refuses leaves the channel idle.
  _channels[channel] = {};
  if (!Start(channel, *clip, loop, volume)) return -1;
  _channels[channel] = Channel{std::move(clip), now, loop, volume};
  return channel;
}

void AudioDevice::Stop(int channel) {
  if (!Valid(channel) || !_channels[channel].clip) return;
  Halt(channel);
  _channels[channel] = {};
}

void AudioDevice::StopAll() {
  for (int i = 0; i < kChannels; ++i) Stop(i);
}

void AudioDevice::SetVolume(int channel, float volume) {
  if (!Valid(channel)) return;
  _channels[channel].volume = std::clamp(volume, 0.f, 1.f);
  if (_channels[channel].clip) ApplyVolume(channel, _channels[channel].volume);
}

float AudioDevice::Volume(int channel) const {
  return Valid(channel) ? _channels[channel].volume : 0;
}

void AudioDevice::SetLoop(int channel, bool loop) {
  if (!Valid(channel) || !_channels[channel].clip) return;
  Channel& c = _channels[channel];
  const double now = Now();
  if (!Live(c, now) || c.loop == loop) {
    c.loop = loop;
    return;
  }
  const double duration = c.clip->duration;
  // A 3 s clip started 7 s ago is 1 s into its third pass. Turning the loop off moves its start to
  // 1 s ago, so Live ends it in 2 s, the same remainder the backend is given.
  const double into = std::fmod(now - c.start, duration);
  if (!loop) {
    // The pass under way finishes: the clip now ends where this pass does.
    c.start = now - into;
  }
  c.loop = loop;
  ApplyLoop(channel, loop, duration - into);
}

bool AudioDevice::IsPlaying(int channel) const {
  return Valid(channel) && Live(_channels[channel], Now());
}

double AudioDevice::Position(int channel) const {
  if (!IsPlaying(channel)) return 0;
  const Channel& c = _channels[channel];
  const double t = Now() - c.start;
  return c.loop ? std::fmod(t, c.clip->duration) : t;
}

std::shared_ptr<const engine::AudioClip> AudioDevice::Clip(int channel) const {
  return IsPlaying(channel) ? _channels[channel].clip : nullptr;
}

void AudioDevice::Update() {
  const double now = Now();
  for (int i = 0; i < kChannels; ++i)
    if (_channels[i].clip && !Live(_channels[i], now)) Stop(i);
  OnUpdate();
}

AudioDevice& AudioDevice::Shared() {
  static SilentAudioDevice silent;
  return gShared ? *gShared : silent;
}

// The pointer is not owned: the device must outlive its time as the shared one. Null brings the
// silent device back.
void AudioDevice::SetShared(AudioDevice* device) {
  gShared = device;
}

}  // namespace platform
