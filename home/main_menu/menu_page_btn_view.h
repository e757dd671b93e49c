#pragma once
#include "home/main_menu/menu_type.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class CanvasGroup;
class LayoutElement;
}  // namespace engine

namespace home {

// One tab of the tab bar: it grows, lifts its icon and shows its label while its page is shown, and
// can light a notification dot.
class MenuPageBtnView : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> content;
  MenuType menuType = MenuType::Home;
  engine::Ref<engine::LayoutElement> layoutElement;
  engine::Ref<engine::RectTransform> buttonIcon;
  engine::Ref<engine::CanvasGroup> textCanvasGroup;
  engine::Ref<engine::CanvasGroup> notifCanvasGroup;

  static constexpr float ActiveWidth = 200;
  static constexpr float InactiveWidth = 100;
  static constexpr float IconTime = 0.3f;

  // The first call always animates, also to the inactive look; later ones only on a change.
  engine::Task<> SetActive(bool active, float duration);
  void SetNotifState(bool state);
  // Where the highlight goes: the tab's x in the tab bar, with the bar laid out as it is now.
  float GetPageButtonLocalPosX() const;

  bool cachedState() const { return _cachedState; }
  bool hasPassedFirstTime() const { return _hasPassedFirstTime; }

 protected:
  void Awake() override;

 private:
  bool _cachedState = false;
  bool _hasPassedFirstTime = false;
};

}  // namespace home
