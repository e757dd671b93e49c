#pragma once
#include <memory>
#include <string>

#include "foundation/sound/sound_management_config.h"
#include "foundation/sound/sound_type.h"
#include "platform/engine/task.h"

namespace foundation {

// Turns a SoundType into a clip and a loudness ("SoundManagementConfig") and hands it to the
// container's SoundPlayer, waiting for the player when it does not exist yet. A sound that cannot be
// played (no entry, no clip) is logged and treated as silent: the request's task still completes, so
// no flow that awaits a sound can be stopped by one.
class SoundManager {
 public:
  static constexpr const char* ConfigKey = "SoundManagementConfig";

  void Init();
  engine::Task<> PlayMusicByType(SoundType type, bool loop);
  // Completes once the effect has started.
  engine::Task<> PlaySfx(SoundType type);
  engine::Task<> PlayMusic(std::string key, bool loop);
  engine::Task<> PlaySfx(std::string key);

  // These act on the player at once; it must exist.
  void StopMusic();
  void StopSfx();
  void StopAllSounds();
  void PauseMusic();
  void UnpauseMusic();
  void SetMusicVolume(float volume);
  void SetSfxVolume(float volume);
  void SetMusicPitch(float pitch);
  void SetSfxPitch(float pitch);

  bool isInitialized() const { return _isInitialized; }

 private:
  void CheckForInit();
  // The entry of `type`, or null (logged) when the configuration has none.
  const SoundData* Find(SoundType type);
  engine::Task<> Music(std::string key, bool loop, float volume);
  engine::Task<> Sfx(std::string key, float volume);

  std::shared_ptr<SoundManagementConfig> _config;
  bool _isInitialized = false;
};

}  // namespace foundation
