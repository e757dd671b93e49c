#pragma once
#include <string>
#include <vector>

#include "foundation/utils/notification.h"
#include "home/main_menu/menu_type.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace home {

// The enter animations of a page's elements, played once in the animator's life: the first time its
// page is shown.
class MainMenuUIAnimator : public engine::Component {
 public:
  enum class MenuState { None = 0, Entered = 1 };
  struct MenuAnimationEntry {
    std::string enterAnimationKey;  // a key of "UIAnimationRepo"; empty: no animation
    engine::Ref<engine::RectTransform> rectTransform;
    MenuState state = MenuState::None;
    bool needAwait = true;
  };

  MenuType uiAnimatorMenuType = MenuType::Home;
  std::vector<MenuAnimationEntry> menuEntries;
  float stepDelay = 0.05f;
  std::string dynamicEnterAnimationKey = "SlideIn";

  engine::Task<> PlayEnter();
  void HandleTabChanged();
  bool HasPlayed() const { return _hasPlayed; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  foundation::Subscription _onTabChanged;
  bool _hasPlayed = false;
};

}  // namespace home
