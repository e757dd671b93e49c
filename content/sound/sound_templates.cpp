/*
 * Registers the template that gives a root object two AudioSource children and a SoundPlayer wired
 * to both.
 */
#include "content/sound/sound_templates.h"

#include "foundation/sound/sound_player.h"
#include "platform/media/audio_source.h"

namespace content {
namespace {

void SoundPlayerTemplate(engine::GameObject& root) {
  auto* music = engine::GameObject::Create("Music", &root)->AddComponent<platform::AudioSource>();
  // Looping is set on the music source alone; a separate source for effects keeps that setting
  // away from them.
  music->SetLoop(true);
  auto* sfx = engine::GameObject::Create("Sfx", &root)->AddComponent<platform::AudioSource>();
  auto* player = root.AddComponent<foundation::SoundPlayer>();
  player->musicSource = music;
  player->sfxSource = sfx;
  player->rootObject = &root;
}

}  // namespace

void RegisterSoundTemplates(engine::Assets& assets) { assets.RegisterTemplate("SoundPlayer", SoundPlayerTemplate); }

}  // namespace content
