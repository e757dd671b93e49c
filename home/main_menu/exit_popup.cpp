/*
 * Routes the close buttons and the released back key into one guarded close, while the exit button
 * queues the quit.
 */
#include "home/main_menu/exit_popup.h"

#include "platform/engine/input.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/world.h"

namespace home {

void ExitPopup::Awake() {
  for (auto& close : closeButtons)
    if (engine::Button* b = close.Get()) b->onClick.AddListener([this] { CloseOnce(); });
  if (engine::Button* b = exitButton.Get())
    b->onClick.AddListener([] { engine::World::Current().QueueQuit(); });
}

void ExitPopup::Update() {
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) CloseOnce();
}

void ExitPopup::CloseOnce() {
  if (_closing) return;
  // Set before Close() so that a call arriving during it stops at the guard.
  _closing = true;
  Close();
}

}  // namespace home
