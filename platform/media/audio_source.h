#pragma once
#include <memory>
#include <vector>

#include "platform/engine/audio_clip.h"
#include "platform/engine/game_object.h"

namespace platform {

// A sound emitter on a game object, played through the shared AudioDevice: one clip at a time on its
// own channel (Play), plus any number of overlapping one-shots on free channels. Its volume scales
// both, live, so turning a source down silences what it is already playing.
//
// The device keeps clip time but cannot resume a clip part-way or change its speed, so UnPause starts
// the clip over and pitch is kept only as a setting.
class AudioSource : public engine::Component {
 public:
  std::shared_ptr<const engine::AudioClip> clip;
  bool playOnAwake = false;

  bool loop() const { return _loop; }
  void SetLoop(bool loop);
  float volume() const { return _volume; }
  void SetVolume(float volume);
  bool mute() const { return _mute; }
  void SetMute(bool mute);
  float pitch() const { return _pitch; }
  void SetPitch(float pitch) { _pitch = pitch; }

  // Starts `clip` from its beginning, replacing what this source's own channel played.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // Plays `oneShot` once over whatever plays, at volume × volumeScale.
  void PlayOneShot(std::shared_ptr<const engine::AudioClip> oneShot, float volumeScale = 1);

  bool isPlaying() const;
  // Seconds into the clip on the source's own channel; 0 when it is idle.
  double time() const;
  // One-shots still sounding.
  int oneShotCount() const;

 protected:
  void Awake() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  struct OneShot {
    int channel;
    std::shared_ptr<const engine::AudioClip> clip;
    float scale;
  };
  float Level(float scale) const { return _mute ? 0 : _volume * scale; }
  void ApplyVolume();
  void Prune() const;

  bool _loop = false;
  float _volume = 1;
  bool _mute = false;
  float _pitch = 1;
  bool _paused = false;
  int _channel = -1;
  mutable std::vector<OneShot> _oneShots;
};

}  // namespace platform
