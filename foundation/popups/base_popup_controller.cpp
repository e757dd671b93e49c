#include "foundation/popups/base_popup_controller.h"

#include <exception>

#include "foundation/popups/animations/ui_animation_handler.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/canvas_group.h"

namespace foundation {
namespace {

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

}  // namespace

void BasePopupController::Start() {
  if (!IsBlank(enterAnimationKey)) engine::Spawn(this, PlayEnterAnimation());
}

engine::Task<> BasePopupController::PlayEnterAnimation() {
  // A missing animation leaves the popup where its template put it; the spawn logs the error.
  co_await UIAnimationHandler::PlayAsync(enterAnimationKey, rectTransform.Get());
}

void BasePopupController::Close() {
  engine::Spawn(this, CloseSelf());
}

engine::Task<> BasePopupController::CloseSelf() {
  if (_isClosing) co_return;
  _isClosing = true;
  // The popup still blocks the screen behind it while it animates out, but its buttons are done.
  engine::CanvasGroup* gate = gameObject().GetComponent<engine::CanvasGroup>();
  if (!gate) gate = gameObject().AddComponent<engine::CanvasGroup>();
  gate->interactable = false;
  // The popup may be destroyed by someone else while the exit animation plays; past the await only
  // the handle is trusted.
  engine::Ref<BasePopupController> self(this);
  const std::string popupName = gameObject().name;
  if (OnClose) {
    try {
      OnClose();
    } catch (const std::exception& e) {
      engine::Debug::LogError("popup \"" + popupName + "\": its OnClose failed: " + e.what());
    }
  }
  if (BasePopupController* me = self.Get(); me && !me->exitAnimationKey.empty()) {
    try {
      co_await UIAnimationHandler::PlayAsync(me->exitAnimationKey, me->rectTransform.Get());
    } catch (const engine::OperationCanceled&) {
      throw;
    } catch (const std::exception& e) {
      engine::Debug::LogError("popup \"" + popupName + "\" closes without its exit animation: " + e.what());
    }
  }
  BasePopupController* me = self.Get();
  if (!me) co_return;
  engine::GameObject* popup = &me->gameObject();
  FoundationServices::PopupManager()->RemovePopup(popup);
  engine::Destroy(popup);
}

}  // namespace foundation
