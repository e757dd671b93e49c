/*
 * Plays an effect through the sound manager and turns a missing manager or a standard exception
 * into a normal return, so the awaiting caller carries on.
 */
#include "core_game/sound/sound_effects.h"

#include <exception>
#include <memory>
#include <string>

#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/utils/enum_utils.h"
#include "platform/engine/log.h"

namespace core_game {

engine::Task<> SoundEffects::Play(foundation::SoundType type) {
  // The local copy keeps the manager alive while PlaySfx is awaited.
  std::shared_ptr<foundation::SoundManager> soundManager = foundation::FoundationServices::SoundManager();
  if (!soundManager) co_return;
  try {
    co_await soundManager->PlaySfx(type);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("sound effect " +
                              std::string(foundation::EnumUtils<foundation::SoundType>::NameOf(type)) +
                              " not played: " + e.what());
  }
}

}  // namespace core_game
