#pragma once
#include <memory>

#include "foundation/utils/notification.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/game_object.h"
#include "platform/media/audio_source.h"

namespace foundation {

class DataManager;

// The game's one pair of audio sources, music and effects, kept across scene loads and restarts. It
// follows the player's two sound settings of whichever DataManager the container holds: when the
// services are rebuilt it applies the new one's settings and listens to its notifications.
class SoundPlayer : public engine::Component {
 public:
  engine::Ref<platform::AudioSource> musicSource;
  engine::Ref<platform::AudioSource> sfxSource;
  // The object that survives scene loads, or that goes when this is a second copy; its own by default.
  engine::Ref<engine::GameObject> rootObject;

  // Starts the track unless it is the one already playing; the music setting's level (1 or 0) times
  // `volume` becomes the music source's volume.
  void PlayMusic(std::shared_ptr<const engine::AudioClip> clip, bool loop, float volume);
  // Once, over whatever plays, at the effects source's volume times `volume`; the clip's reference is
  // released after it has played.
  void PlaySfx(std::shared_ptr<const engine::AudioClip> clip, float volume);
  // Releases the track's reference, so the next request for it starts it again.
  void StopMusic();
  void StopSfx();
  void PauseMusic();
  void UnPauseMusic();
  void SetMusicVolume(float volume);
  void SetSfxVolume(float volume);
  void SetMusicPitch(float pitch);
  void SetSfxPitch(float pitch);
  void UpdateBySfxSetting();
  void UpdateByMusicSetting();
  // Releases an effect's reference once it has had the clip's length to play.
  void ReleaseSfxClip(std::shared_ptr<const engine::AudioClip> clip);

  const std::shared_ptr<const engine::AudioClip>& playingMusicClip() const { return _playingMusicClip; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Applies both settings of the container's DataManager and listens to it, if it is not the one
  // already followed.
  void FollowDataManager();

  std::shared_ptr<const engine::AudioClip> _playingMusicClip;
  const DataManager* _followed = nullptr;
  Subscription _sfxSetting;
  Subscription _musicSetting;
  bool _registered = false;
};

// The boot scene's component that loads the sound configuration early.
class SoundManagerInitializer : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace foundation
