/*
 * Opens and folds the settings bar by tweening its panel and fading its buttons. The toggle and
 * the back key both lead to ToggleVerticalBar, which picks Open or Close. Both set _isOpen before
 * animating and first stop the tweens already running, so a bar can be reversed midway.
 */
#include "core_game/hud/core_game_setting_panel_handler.h"

#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/async_utils.h"
#include "platform/engine/input.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/toggle.h"

namespace core_game {

void CoreGameSettingPanelHandler::Awake() {
  if (auto* t = toggle.Get())
    t->onValueChanged.AddListener([this](bool value) { engine::Spawn(this, ToggleVerticalBar(value)); });
  if (engine::RectTransform* rect = panel.Get()) {
    _closedPosition = rect->anchoredPosition;
    // The open position lies one openHeight lower, however many buttons there are: with 100, a
    // closed y of -50 opens at -150.
    _openPosition = {_closedPosition.x, _closedPosition.y - openHeight};
    rect->sizeDelta.x = 0;
  }
}

// The buttons wake with the scene (their switches load their pictures then) and are hidden only
// now, so that a closed bar offers nothing to tap.
void CoreGameSettingPanelHandler::Start() {
  // A bar opened before Start keeps its buttons visible.
  if (_isOpen) return;
  for (auto& ref : settingButtons)
    if (engine::CanvasGroup* group = ref.Get()) {
      group->alpha = 0;
      group->gameObject().SetActive(false);
    }
}

void CoreGameSettingPanelHandler::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (!foundation::FoundationServices::PopupManager()->CanShowPopup()) return;
  // _isOpen changes at the start of an animation, so a press during opening closes the bar.
  engine::Spawn(this, ToggleVerticalBar(!_isOpen));
}

engine::Task<> CoreGameSettingPanelHandler::ToggleVerticalBar(bool value) {
  if (value)
    co_await Open();
  else
    co_await Close();
}

engine::Task<> CoreGameSettingPanelHandler::Open() {
  _isOpen = true;
  if (engine::RectTransform* rect = panel.Get()) {
    engine::DOTween::Kill(rect);
    // One openHeight per entry, unset ones included: three entries at 100 give 300.
    const float height = openHeight * static_cast<float>(settingButtons.size());
    engine::DOSizeDelta(rect, {rect->sizeDelta.x, height}, animationDuration).SetEase(engine::Ease::OutQuad);
    engine::DOAnchorPos(rect, _openPosition, animationDuration).SetEase(engine::Ease::OutQuad);
  }
  for (auto& ref : settingButtons) {
    engine::CanvasGroup* group = ref.Get();
    if (!group) continue;
    // Stops a closing fade still under way, whose completion would deactivate the button now being
    // shown.
    engine::DOTween::Kill(group);
    group->gameObject().SetActive(true);
    engine::DOFade(group, 1, animationDuration);
  }
  // The toggle already reads on when it asked for this; a back key has to move it as well.
  if (auto* t = toggle.Get()) t->SetIsOnWithoutNotify(true);
  // A timed wait as long as the tweens, so awaiting callers resume when the bar should have
  // settled.
  co_await foundation::AsyncUtils::WaitForSecondsAsync(animationDuration);
}

engine::Task<> CoreGameSettingPanelHandler::Close() {
  _isOpen = false;
  if (engine::RectTransform* rect = panel.Get()) {
    engine::DOTween::Kill(rect);
    engine::DOSizeDelta(rect, {rect->sizeDelta.x, 0}, animationDuration).SetEase(engine::Ease::InQuad);
    engine::DOAnchorPos(rect, _closedPosition, animationDuration).SetEase(engine::Ease::InQuad);
  }
  for (auto& ref : settingButtons) {
    engine::CanvasGroup* group = ref.Get();
    if (!group) continue;
    engine::DOTween::Kill(group);
    // The button may be destroyed before the fade ends, so the completion looks it up again
    // instead of keeping the raw pointer.
    engine::Ref<engine::CanvasGroup> handle(group);
    engine::DOFade(group, 0, animationDuration).OnComplete([handle] {
      if (auto* g = handle.Get()) g->gameObject().SetActive(false);
    });
  }
  // Set without notifying, since onValueChanged would start ToggleVerticalBar a second time.
  if (auto* t = toggle.Get()) t->SetIsOnWithoutNotify(false);
  co_await foundation::AsyncUtils::WaitForSecondsAsync(animationDuration);
}

}  // namespace core_game
