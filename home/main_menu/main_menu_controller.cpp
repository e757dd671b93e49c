/*
 * Starts the pager once, then checks each frame whether a released back key may open the exit
 * confirmation. A quiet time, an open flag and the frame of the last closing each hold it back,
 * and the popup's OnClose resets the flag.
 */
#include "home/main_menu/main_menu_controller.h"

#include "foundation/popups/base_popup_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/services/home_services.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"

namespace home {

void MainMenuController::Start() {
  if (std::shared_ptr<MainMenuManager> manager = HomeServices::MainMenuManager())
    engine::Spawn(this, manager->StartMainMenu());
}

void MainMenuController::Update() {
  std::shared_ptr<foundation::PopupManager> popups = foundation::FoundationServices::PopupManager();
  if (!popups) return;
  // A popup on screen counts as waiting too: the back key that closes it must not also ask to exit.
  const bool waiting = popups->GetPopUpManagerQueueCount() > 0 || popups->HasActivePopup();
  if (waiting)
    _waitTime = QuietTime;
  else
    _waitTime -= engine::Time::deltaTime();
  // The wait is refilled while a popup is around: with frames of 0.25 s, the second frame without
  // one brings 0.5 down to 0 and lets the key through.
  if (_waitTime > 0 || waiting || _isPlayingExitPopup) return;
  if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
  if (_exitPopupClosedFrame == engine::Time::frameCount()) return;
  _isPlayingExitPopup = true;
  foundation::BasePopupController* popup = popups->ShowPopup(ExitPopupKey);
  if (!popup) {
    _isPlayingExitPopup = false;
    return;
  }
  // The callback holds a Ref, not `this`, because the popup may close after this controller is
  // destroyed.
  engine::Ref<MainMenuController> self = this;
  popup->OnClose = [self] {
    if (MainMenuController* controller = self.Get()) {
      controller->_isPlayingExitPopup = false;
      controller->_exitPopupClosedFrame = engine::Time::frameCount();
    }
  };
}

}  // namespace home
