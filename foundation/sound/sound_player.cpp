/*
 * Drives the music and effects sources and keeps a single registered player alive across scenes.
 * Awake registers the first copy and destroys a later one; Update then checks whether the
 * DataManager has been replaced and, if so, applies its settings and subscribes to it. Clips
 * arrive with a loaded asset reference that is given back here: for music when the track is
 * replaced, stopped or requested again, for an effect once its length has passed.
 */
#include "foundation/sound/sound_player.h"

#include <utility>

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_manager.h"
#include "platform/engine/assets.h"
#include "platform/engine/task.h"
#include "platform/engine/world.h"

namespace foundation {
namespace {
// Holding the clip by value keeps it alive in the coroutine's frame through the delay, so it is
// still there to release.
engine::Task<> ReleaseAfter(std::shared_ptr<const engine::AudioClip> clip) {
  co_await engine::Delay(static_cast<float>(clip->duration));
  engine::World::Current().assets().Release(clip);
}
}  // namespace

void SoundPlayer::Awake() {
  // Must come before the duplicate check, because that branch destroys rootObject.
  if (!rootObject) rootObject = &gameObject();
  if (FoundationServices::SoundPlayer()) {
    engine::Destroy(rootObject.Get());
    return;
  }
  FoundationServices::SoundPlayer() = this;
  // Stays false on a duplicate, so should it still get an Update, it does not follow the settings.
  _registered = true;
  engine::DontDestroyOnLoad(rootObject.Get());
  FollowDataManager();
}

void SoundPlayer::Update() {
  // A restart rebuilds the services under this player, which outlives them.
  if (_registered) FollowDataManager();
}

void SoundPlayer::OnDestroy() {
  // Both callbacks capture this, so they have to be disconnected before the component is gone.
  _sfxSetting.Unsubscribe();
  _musicSetting.Unsubscribe();
}

void SoundPlayer::FollowDataManager() {
  DataManager& data = *FoundationServices::DataManager();
  // Update calls this every frame; comparing addresses makes the usual case return without reading
  // settings or subscribing again.
  if (&data == _followed) return;
  _followed = &data;
  // Applies the current settings directly, so the sources are right without waiting for a change
  // notification.
  UpdateBySfxSetting();
  UpdateByMusicSetting();
  _sfxSetting = data.OnSfxSettingValueChanged.Subscribe([this] { UpdateBySfxSetting(); });
  _musicSetting = data.OnMusicSettingValueChanged.Subscribe([this] { UpdateByMusicSetting(); });
}

void SoundPlayer::UpdateBySfxSetting() {
  if (sfxSource) sfxSource->SetVolume(FoundationServices::DataManager()->LoadSfxSettingData() ? 1.f : 0.f);
}

void SoundPlayer::UpdateByMusicSetting() {
  if (musicSource)
    musicSource->SetVolume(FoundationServices::DataManager()->LoadMusicSettingData() ? 1.f : 0.f);
}

void SoundPlayer::PlayMusic(std::shared_ptr<const engine::AudioClip> clip, bool loop, float volume) {
  if (!clip) return;
  // Compares the clip object itself, not its key. The loop and volume of a repeated request are
  // not applied to the running track.
  if (_playingMusicClip && clip.get() == _playingMusicClip.get()) {
    // The track plays on; the reference this request loaded would otherwise be held for nothing.
    engine::World::Current().assets().Release(clip);
    return;
  }
  platform::AudioSource* source = musicSource.Get();
  if (!source) return;
  source->Stop();
  source->clip = clip;
  source->SetLoop(loop);
  // The level comes from the setting each time, so a track's factor never compounds an earlier one's.
  source->SetVolume((FoundationServices::DataManager()->LoadMusicSettingData() ? 1.f : 0.f) * volume);
  source->Play();
  // The old track's reference is released only after the source has moved to the new clip, so the
  // asset is not given back while still playing.
  if (_playingMusicClip) engine::World::Current().assets().Release(_playingMusicClip);
  _playingMusicClip = std::move(clip);
}

void SoundPlayer::PlaySfx(std::shared_ptr<const engine::AudioClip> clip, float volume) {
  if (!clip || !sfxSource) return;
  sfxSource->PlayOneShot(clip, volume);
  ReleaseSfxClip(std::move(clip));
}

void SoundPlayer::ReleaseSfxClip(std::shared_ptr<const engine::AudioClip> clip) {
  if (clip) engine::Spawn(this, ReleaseAfter(std::move(clip)));
}

void SoundPlayer::StopMusic() {
  if (musicSource) musicSource->Stop();
  if (_playingMusicClip) engine::World::Current().assets().Release(_playingMusicClip);
  // Forgetting the clip also stops a later StopMusic or PlayMusic from releasing the same
  // reference twice.
  _playingMusicClip.reset();
}

void SoundPlayer::StopSfx() {
  if (sfxSource) sfxSource->Stop();
}

void SoundPlayer::PauseMusic() {
  if (musicSource) musicSource->Pause();
}
void SoundPlayer::UnPauseMusic() {
  if (musicSource) musicSource->UnPause();
}
void SoundPlayer::SetMusicVolume(float volume) {
  if (musicSource) musicSource->SetVolume(volume);
}
void SoundPlayer::SetSfxVolume(float volume) {
  if (sfxSource) sfxSource->SetVolume(volume);
}
void SoundPlayer::SetMusicPitch(float pitch) {
  if (musicSource) musicSource->SetPitch(pitch);
}
void SoundPlayer::SetSfxPitch(float pitch) {
  if (sfxSource) sfxSource->SetPitch(pitch);
}

void SoundManagerInitializer::Awake() {
  // Spares the first sound request the configuration load; Init returns at once if it has already
  // run.
  FoundationServices::SoundManager()->Init();
}

}  // namespace foundation
