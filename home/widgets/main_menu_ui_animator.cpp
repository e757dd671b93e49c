/*
 * Plays a page's enter animations the first time the menu shows that page. Enabling subscribes to
 * tab changes and also checks the current tab, since the page may already be showing. A flag set
 * before the spawn keeps later calls from starting a second run.
 */
#include "home/widgets/main_menu_ui_animator.h"

#include "foundation/popups/animations/ui_animation_handler.h"
#include "foundation/utils/async_utils.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/services/home_services.h"

namespace home {

void MainMenuUIAnimator::OnEnable() {
  if (auto& menu = HomeServices::MainMenuManager())
    _onTabChanged = menu->OnTabChanged.Subscribe([this] { HandleTabChanged(); });
  HandleTabChanged();
}

void MainMenuUIAnimator::OnDisable() {
  _onTabChanged.Unsubscribe();
}

void MainMenuUIAnimator::HandleTabChanged() {
  auto& menu = HomeServices::MainMenuManager();
  if (_hasPlayed || !menu || menu->GetCurrentMenuType() != uiAnimatorMenuType) return;
  _hasPlayed = true;
  engine::Spawn(this, PlayEnter());
}

engine::Task<> MainMenuUIAnimator::PlayEnter() {
  for (size_t i = 0; i < menuEntries.size(); ++i) {
    MenuAnimationEntry& entry = menuEntries[i];
    engine::RectTransform* element = entry.rectTransform.Get();
    if (!element) continue;
    if (!entry.enterAnimationKey.empty()) {
      // An awaited entry holds back the next until it ends. Others only space out the starts: at
      // the default stepDelay, three in a row start at about 0, 0.05 and 0.1 seconds.
      if (entry.needAwait) {
        co_await foundation::UIAnimationHandler::PlayAsync(entry.enterAnimationKey, element);
      } else {
        foundation::UIAnimationHandler::Playsync(entry.enterAnimationKey, element);
        co_await foundation::AsyncUtils::WaitForSecondsAsync(stepDelay);
      }
    }
    // By index: the entries are this component's, which the spawn outlives only to be cancelled.
    menuEntries[i].state = MenuState::Entered;
  }
}

}  // namespace home
