/*
 * Runs the loading screen around one flag, _hasStartLoading. PlayLoading raises it, fades in and
 * starts Hold, which lowers it after the delay. PlayLoading and RemoveLoading both wait for it to
 * fall, so a removal asked for during the fade-in or hold takes effect only afterwards. Missing
 * widgets are skipped one by one, and the waits still end without them.
 */
#include "foundation/loading/loading_player.h"

#include <cmath>

#include "foundation/services/foundation_services.h"
#include "foundation/utils/localization_utils.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

namespace foundation {

void LoadingPlayer::Awake() {
  engine::GameObject* root = rootObject ? rootObject.Get() : &gameObject();
  // A screen is already registered, so this copy destroys its own root and leaves the registration
  // as it is.
  if (FoundationServices::LoadingPlayer()) {
    engine::Destroy(root);
    return;
  }
  FoundationServices::LoadingPlayer() = this;
  engine::DontDestroyOnLoad(root);
  if (engine::Canvas* canvas = loadingCanvas.Get()) canvas->sortingOrder += 1;
}

std::string LoadingPlayer::PercentText(float progress) {
  // Single precision on purpose: 0.015f × 100 is 1.5 in float (so 2%), but 1.49999... in double.
  const float percent = progress * 100.0f;
  // nearbyint follows the current rounding mode, which is half to even by default.
  return std::to_string(static_cast<long>(std::nearbyint(percent))) + "%";
}

void LoadingPlayer::ChangeLoadingProgress(float progress) {
  if (engine::Slider* bar = slider.Get()) bar->SetValue(progress);
  if (engine::Text* text = loadPercentage.Get())
    text->text = LocalizationUtils::ToPersianNumbers(PercentText(progress));
}

void LoadingPlayer::RefreshCanvas() {
  if (engine::Canvas* canvas = loadingCanvas.Get()) {
    // The two steps cancel out, so the order raised in Awake stays the same however often this is
    // called.
    canvas->sortingOrder += 1;
    canvas->sortingOrder -= 1;
  }
  engine::Canvas::ForceUpdateCanvases();
}

engine::Task<> LoadingPlayer::Hold(float delay) {
  co_await engine::Delay(delay);
  // Lowering the flag is what releases the waits in PlayLoading and RemoveLoading.
  _hasStartLoading = false;
}

engine::Task<> LoadingPlayer::PlayLoading(float delay, float transitionFadeDuration) {
  // Past an await only the handle is trusted: the screen may be gone by then.
  engine::Ref<LoadingPlayer> self(this);
  _hasStartLoading = true;
  if (engine::Slider* bar = slider.Get()) bar->SetValue(0);
  if (engine::Text* text = loadPercentage.Get()) text->text = "۰%";
  if (engine::GameObject* canvas = canvasObject.Get()) canvas->SetActive(true);
  engine::CanvasGroup* group = loadingCanvasGroup.Get();
  if (group) group->alpha = 0;

  // Spawned rather than awaited, because a plain callback cannot await; the wait on the flag below
  // notices when the hold ends.
  auto startHold = [self, delay] {
    if (LoadingPlayer* player = self.Get()) engine::Spawn(player, player->Hold(delay));
  };
  // With no duration or no group there is no tween to complete, so the other branch starts the
  // hold itself. Without that the flag would stay up and the wait below would never end.
  if (transitionFadeDuration > 0 && group) {
    engine::Tween fade = engine::DOFade(group, 1, transitionFadeDuration);
    fade.OnComplete(startHold);
    co_await engine::AwaitCompletion(fade);
  } else {
    if (group) group->alpha = 1;
    startHold();
  }
  // A destroyed player counts as finished, so the caller is not left waiting for a flag that
  // nobody can lower.
  co_await engine::WaitUntil([self] {
    LoadingPlayer* player = self.Get();
    return !player || !player->_hasStartLoading;
  });
}

engine::Task<> LoadingPlayer::RemoveLoading(float transitionFadeDuration) {
  engine::Ref<LoadingPlayer> self(this);
  co_await engine::WaitUntil([self] {
    LoadingPlayer* player = self.Get();
    return !player || !player->_hasStartLoading;
  });
  co_await engine::Delay(0.3f);
  LoadingPlayer* player = self.Get();
  if (!player) co_return;
  // Copied out because the fade ends after this coroutine has returned; the callback then needs
  // only the canvas handle, not the player.
  engine::Ref<engine::GameObject> canvas = player->canvasObject;
  engine::CanvasGroup* group = player->loadingCanvasGroup.Get();
  if (group) group->alpha = 1;
  if (transitionFadeDuration > 0 && group) {
    engine::DOFade(group, 0, transitionFadeDuration).OnComplete([canvas] {
      if (engine::GameObject* go = canvas.Get()) go->SetActive(false);
    });
  } else {
    if (group) group->alpha = 0;
    if (engine::GameObject* go = canvas.Get()) go->SetActive(false);
  }
}

}  // namespace foundation
