/*
 * Plays one main clip and a list of one-shots on channels borrowed from the shared device. The
 * source remembers channel numbers, so before it touches a channel it checks that the clip it
 * started there is still the one playing. Changes of volume and mute go through ApplyVolume to
 * whatever is still sounding.
 */
#include "platform/media/audio_source.h"

#include <algorithm>

#include "platform/media/audio_device.h"

namespace platform {

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::SetLoop(bool loop) {
  _loop = loop;
  if (isPlaying()) AudioDevice::Shared().SetLoop(_channel, loop);
}

void AudioSource::SetVolume(float volume) {
  _volume = std::clamp(volume, 0.f, 1.f);
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  _mute = mute;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  AudioDevice& device = AudioDevice::Shared();
  // Level combines mute, volume and scale: at volume 0.5 a one-shot scaled by 0.8 gets 0.4. Mute
  // gives 0 but stops nothing, so clip time runs on.
  if (isPlaying()) device.SetVolume(_channel, Level(1));
  // Finished one-shots must go first, or the loop could change the volume of another source's
  // sound on a reused channel.
  Prune();
  for (const OneShot& shot : _oneShots) device.SetVolume(shot.channel, Level(shot.scale));
}

void AudioSource::Play() {
  AudioDevice& device = AudioDevice::Shared();
  _paused = false;
  if (isPlaying()) device.Stop(_channel);
  _channel = -1;
  if (!clip) return;
  // Becomes -1 when the device has no free channel, which isPlaying reads as idle.
  _channel = device.Play(clip, -1, _loop, Level(1));
}

void AudioSource::Stop() {
  AudioDevice& device = AudioDevice::Shared();
  _paused = false;
  if (isPlaying()) device.Stop(_channel);
  _channel = -1;
  Prune();
  for (const OneShot& shot : _oneShots) device.Stop(shot.channel);
  _oneShots.clear();
}

// Gives the channel back and keeps only a flag for UnPause. One-shots are left sounding.
void AudioSource::Pause() {
  if (!isPlaying()) return;
  AudioDevice::Shared().Stop(_channel);
  _channel = -1;
  _paused = true;
}

void AudioSource::UnPause() {
  if (_paused) Play();
}

void AudioSource::PlayOneShot(std::shared_ptr<const engine::AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  const int channel = AudioDevice::Shared().Play(oneShot, -1, false, Level(volumeScale));
  if (channel >= 0) _oneShots.push_back({channel, std::move(oneShot), volumeScale});
}

bool AudioSource::isPlaying() const {
  // The channel is ours only while it still plays our clip: the device may have given it to another
  // sound once ours ended.
  const AudioDevice& device = AudioDevice::Shared();
  return _channel >= 0 && clip && device.IsPlaying(_channel) && device.Clip(_channel) == clip;
}

double AudioSource::time() const {
  return isPlaying() ? AudioDevice::Shared().Position(_channel) : 0;
}

int AudioSource::oneShotCount() const {
  Prune();
  return static_cast<int>(_oneShots.size());
}

void AudioSource::Prune() const {
  const AudioDevice& device = AudioDevice::Shared();
  std::erase_if(_oneShots, [&](const OneShot& shot) {
    return !device.IsPlaying(shot.channel) || device.Clip(shot.channel) != shot.clip;
  });
}

}  // namespace platform
