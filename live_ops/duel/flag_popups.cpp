/*
 * Drives the duel popups shown around a level. The start popup turns the stored lose count into a
 * score and a title, then chains slide-in, pause, slide-out and close through completion
 * callbacks. The win popup has no timing of its own and closes on input.
 */
#include "live_ops/duel/flag_popups.h"

#include <string>
#include <utility>

#include "foundation/prefs/pref_manager.h"
#include "foundation/utils/rtl_utils.h"
#include "live_ops/duel/duel_logic.h"
#include "platform/engine/input.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace live_ops {

int FlagStartPopUp::CalculateWinScore(int loseCount) {
  return DuelLogic::CalculateWinScore(loseCount);
}

// Hides the three titles before showing one, so the scene's initial state does not matter. Counts
// 0 and 1 pick the first and second title, 2 and above the third, and a negative count none.
void FlagStartPopUp::UpdateTitles(int loseCount) {
  engine::GameObject* titles[] = {titleFirstTry.Get(), titleSecondTry.Get(), titleThirdTry.Get()};
  for (engine::GameObject* title : titles)
    if (title) title->SetActive(false);
  if (loseCount < 0) return;
  if (engine::GameObject* shown = titles[loseCount < 2 ? loseCount : 2]) shown->SetActive(true);
}

void FlagStartPopUp::Start() {
  BasePopupController::Start();
  const int loseCount = foundation::PrefManager::LoadInt(DuelLogic::LoseCountKey, 0);
  if (engine::Text* text = scoreCount.Get())
    text->text = foundation::RtlUtils::FixRtlPersianText(std::to_string(CalculateWinScore(loseCount)));
  UpdateTitles(loseCount);
  // Each stage starts from the previous one's callback, 0.8 + 3 + 0.8 = 4.6 seconds in total; with
  // no panel both callbacks run at once and the popup closes inside Start.
  PlayEnterAnimation([this] { PlayExitAnimation([this] { Close(); }); });
}

void FlagStartPopUp::PlayEnterAnimation(std::function<void()> onComplete) {
  engine::RectTransform* panel = flagStartPopUp.Get();
  if (!panel) {
    if (onComplete) onComplete();
    return;
  }
  engine::Sequence sequence = engine::DOTween::Sequence();
  sequence.Append(
      engine::DOAnchorPos(panel, panel->anchoredPosition + engine::Vec2{0, -kSlide}, kSlideSeconds)
          .SetEase(engine::Ease::Linear));
  sequence.AppendInterval(kStaySeconds);
  sequence.SetTarget(&gameObject()).OnComplete(std::move(onComplete));
}

// Must run after the enter slide has finished, because the target is measured from the panel's
// position at the call: a panel from y 900 rests at 150 and returns to 900.
void FlagStartPopUp::PlayExitAnimation(std::function<void()> onComplete) {
  engine::RectTransform* panel = flagStartPopUp.Get();
  if (!panel) {
    if (onComplete) onComplete();
    return;
  }
  engine::DOAnchorPos(panel, panel->anchoredPosition + engine::Vec2{0, kSlide}, kSlideSeconds)
      .SetEase(engine::Ease::Linear)
      .SetTarget(&gameObject())
      .OnComplete(std::move(onComplete));
}

void FlagWinPopUp::Awake() {
  for (const engine::Ref<engine::Button>& ref : closeButtons)
    if (engine::Button* button = ref.Get()) button->onClick.AddListener([this] { Close(); });
}

void FlagWinPopUp::Update() {
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) Close();
}

}  // namespace live_ops
