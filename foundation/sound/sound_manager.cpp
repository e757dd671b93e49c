/*
 * Plays music and effects chosen by SoundType or by asset key. A typed request finds its
 * configuration entry, scales the entry's volume by the master factor and joins the keyed requests
 * in Music or Sfx, which load the clip, wait for the player and hand the clip over. Each play
 * request first loads the configuration if Init has not done so. The stop, pause, volume and pitch
 * calls go straight to the player without waiting.
 */
#include "foundation/sound/sound_manager.h"

#include <exception>
#include <utility>

#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_player.h"
#include "foundation/utils/async_utils.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace foundation {
namespace {
engine::Task<> WaitForPlayer() {
  // Looks the player up afresh on each check, so one that registers after the wait began is
  // noticed.
  auto playerExists = [] { return static_cast<bool>(FoundationServices::SoundPlayer()); };
  co_await AsyncUtils::WaitUntil(playerExists);
}
}  // namespace

void SoundManager::CheckForInit() {
  if (!_isInitialized) Init();
}

void SoundManager::Init() {
  if (_isInitialized) return;
  _config = engine::World::Current().assets().Load<SoundManagementConfig>(ConfigKey);
  // Set only after Load has returned: if it throws, the manager stays uninitialized and the next
  // play request tries again.
  _isInitialized = true;
}

const SoundData* SoundManager::Find(SoundType type) {
  // Needs _config, so callers run CheckForInit first. The pointer returned leads into the
  // configuration's map and is good only as long as that entry is.
  auto it = _config->SoundCollection.find(type);
  if (it != _config->SoundCollection.end()) return &it->second;
  engine::Debug::LogError("no sound is configured for " + std::string(EnumUtils<SoundType>::NameOf(type)) +
                          " in " + ConfigKey);
  return nullptr;
}

engine::Task<> SoundManager::PlayMusicByType(SoundType type, bool loop) {
  CheckForInit();
  const SoundData* data = Find(type);
  if (!data) co_return;
  // An entry volume of 0.5 with a baseVolume of 0.8 plays at 0.4.
  co_await Music(data->soundKey, loop, data->volume * _config->baseVolume);
}

engine::Task<> SoundManager::PlaySfx(SoundType type) {
  CheckForInit();
  const SoundData* data = Find(type);
  if (!data) co_return;
  co_await Sfx(data->soundKey, data->volume * _config->baseVolume);
}

engine::Task<> SoundManager::PlayMusic(std::string key, bool loop) {
  CheckForInit();
  // A bare key has no entry and so no volume of its own; the master factor applies alone.
  co_await Music(std::move(key), loop, _config->baseVolume);
}

engine::Task<> SoundManager::PlaySfx(std::string key) {
  CheckForInit();
  co_await Sfx(std::move(key), _config->baseVolume);
}

// Takes the key by value because the coroutine outlives suspension points, and a reference could
// dangle by the time the load resumes.
engine::Task<> SoundManager::Music(std::string key, bool loop, float volume) {
  std::shared_ptr<engine::AudioClip> clip;
  try {
    clip = co_await engine::World::Current().assets().LoadAsync<engine::AudioClip>(key);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("music not played: ") + e.what());
    // Ends the task normally instead of rethrowing, which lets a flow awaiting the music carry on.
    co_return;
  }
  co_await WaitForPlayer();
  FoundationServices::SoundPlayer()->PlayMusic(std::move(clip), loop, volume);
}

engine::Task<> SoundManager::Sfx(std::string key, float volume) {
  std::shared_ptr<engine::AudioClip> clip;
  try {
    // Loads synchronously, unlike the music's LoadAsync, so this step does not suspend between the
    // request and the clip.
    clip = engine::World::Current().assets().Load<engine::AudioClip>(key);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("sound effect not played: ") + e.what());
    co_return;
  }
  co_await WaitForPlayer();
  FoundationServices::SoundPlayer()->PlaySfx(std::move(clip), volume);
}

void SoundManager::StopMusic() {
  FoundationServices::SoundPlayer()->StopMusic();
}
void SoundManager::StopSfx() {
  FoundationServices::SoundPlayer()->StopSfx();
}
void SoundManager::StopAllSounds() {
  StopMusic();
  StopSfx();
}
void SoundManager::PauseMusic() {
  FoundationServices::SoundPlayer()->PauseMusic();
}
void SoundManager::UnpauseMusic() {
  FoundationServices::SoundPlayer()->UnPauseMusic();
}
void SoundManager::SetMusicVolume(float volume) {
  FoundationServices::SoundPlayer()->SetMusicVolume(volume);
}
void SoundManager::SetSfxVolume(float volume) {
  FoundationServices::SoundPlayer()->SetSfxVolume(volume);
}
void SoundManager::SetMusicPitch(float pitch) {
  FoundationServices::SoundPlayer()->SetMusicPitch(pitch);
}
void SoundManager::SetSfxPitch(float pitch) {
  FoundationServices::SoundPlayer()->SetSfxPitch(pitch);
}

}  // namespace foundation
