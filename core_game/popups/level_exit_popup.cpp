/*
 * Wires the buttons so that the first press decides: the exit button starts the leave step, a
 * close button only closes. Setup supplies the text, the icon and the callback that the leave step
 * runs last, after the popup has closed and the sound has been awaited.
 */
#include "core_game/popups/level_exit_popup.h"

#include "core_game/sound/sound_effects.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace core_game {

void LevelExitPopup::Awake() {
  if (auto* b = levelExitButton.Get())
    b->onClick.AddListener([this] {
      if (_hasActed) return;
      _hasActed = true;
      // Set before the coroutine is spawned, so HasSubmitted already answers true while the popup
      // is closing.
      _hasSubmitted = true;
      engine::Spawn(GoToMenu());
    });
  for (auto& close : closeButtons)
    if (auto* b = close.Get())
      b->onClick.AddListener([this] {
        if (_hasActed) return;
        _hasActed = true;
        Close();
      });
}

void LevelExitPopup::Setup(const std::string& message, const std::string& iconAddress,
                           std::function<void()> onSubmit) {
  _onSubmit = std::move(onSubmit);
  if (auto* t = messageText.Get()) t->text = message;
  if (auto* icon = iconImage.Get()) {
    try {
      icon->sprite = engine::World::Current().assets().Load<engine::Sprite>(iconAddress);
    } catch (const std::exception& e) {
      engine::Debug::LogWarning("Level exit icon: " + std::string(e.what()));
    }
  }
}

// Not owned by the popup: the leave step runs after the popup has gone.
engine::Task<> LevelExitPopup::GoToMenu() {
  // Copied into the coroutine while the popup still exists; once CloseSelf has finished, the
  // members may be gone, so nothing below the first await touches them.
  std::function<void()> onSubmit = _onSubmit;
  co_await CloseSelf();
  co_await SoundEffects::Play(foundation::SoundType::LevelClear);
  if (onSubmit) onSubmit();
}

}  // namespace core_game
