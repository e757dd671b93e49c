/*
 * Plays each device channel on the SDL_mixer channel of the same number. Open starts the SDL audio
 * subsystem and the mixer, and the destructor shuts both down, so one object owns the audio
 * session. Chunks are loaded once per file path and shared by Start and OnUpdate.
 */
#include "platform/media/mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/engine/log.h"

namespace platform {

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(Clock clock) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Debug::Log(std::string("no sound: ") + SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    engine::Debug::Log(std::string("no sound: ") + Mix_GetError());
    // No object will exist whose destructor could release the subsystem, so it is done here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(std::move(clock)));
}

MixerAudioDevice::~MixerAudioDevice() {
  // The order matters: playback halts before the chunks are freed, and they are freed while the
  // mixer is still open.
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : _chunks) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioDevice::Chunk(const engine::AudioClip& clip) {
  auto it = _chunks.find(clip.path);
  if (it != _chunks.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(clip.path.c_str());
  // A failure is not cached, so the next attempt reads the file and logs again.
  if (!chunk) {
    engine::Debug::LogWarning("cannot play \"" + clip.key + "\": " + Mix_GetError());
    return nullptr;
  }
  _chunks.emplace(clip.path, chunk);
  return chunk;
}

bool MixerAudioDevice::Start(int channel, const engine::AudioClip& clip, bool loop, float volume) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return false;
  // A restart still pending for the channel's earlier clip must not carry over to this one.
  _reloop[channel] = false;
  Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  return Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel;
}

void MixerAudioDevice::Halt(int channel) {
  _reloop[channel] = false;
  Mix_HaltChannel(channel);
}

void MixerAudioDevice::ApplyVolume(int channel, float volume) {
  Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void MixerAudioDevice::ApplyLoop(int channel, bool loop, double remainingInPass) {
  // SDL_mixer fixes the loop count at play time. Ending a loop expires the channel where this pass ends;
  // starting one plays the chunk again, endlessly, once this pass is over (see OnUpdate).
  _reloop[channel] = loop;
  // 1.25 s left becomes 1250 ms. The floor of 1 is needed because SDL_mixer takes a smaller value
  // as removing the expiry.
  if (!loop) Mix_ExpireChannel(channel, std::max(1, static_cast<int>(std::lround(remainingInPass * 1000))));
}

void MixerAudioDevice::OnUpdate() {
  for (int ch = 0; ch < kChannels; ++ch) {
    // While the old pass still sounds the flag stays set, and the restart waits for a later frame.
    if (!_reloop[ch] || Mix_Playing(ch)) continue;
    _reloop[ch] = false;
    if (IsPlaying(ch))
      if (Mix_Chunk* chunk = Chunk(*Clip(ch))) Mix_PlayChannel(ch, chunk, -1);
  }
}

std::unique_ptr<AudioDevice> OpenAudioDevice(bool allowHardware, AudioDevice::Clock clock) {
  // Open gets a copy of the clock, as the silent device below needs it when no mixer opens.
  if (allowHardware)
    if (auto mixer = MixerAudioDevice::Open(clock)) return mixer;
  return std::make_unique<SilentAudioDevice>(std::move(clock));
}

}  // namespace platform
