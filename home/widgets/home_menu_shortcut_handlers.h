#pragma once
#include "home/main_menu/menu_type.h"
#include "platform/engine/event_handlers.h"
#include "platform/engine/game_object.h"

namespace engine {
class Button;
}

namespace home {

// A shortcut button of the Home page to another page: it swells while pressed and turns the pager
// when released on it, still, as a tap; a press that slides off first only swells back.
class HomeMenuShortcutHandler : public engine::Component,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler,
                                public engine::IPointerEnterHandler,
                                public engine::IPointerExitHandler {
 public:
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

 protected:
  virtual void GoToPage() = 0;

 private:
  bool _isInsideButton = false;
};

class HomeMenuSettingHandler : public HomeMenuShortcutHandler {
 public:
  void GoToSettingPopup();

 protected:
  void GoToPage() override { GoToSettingPopup(); }
};

class HomeMenuStoryButtonHandler : public HomeMenuShortcutHandler {
 public:
  engine::Ref<engine::Button> storyButton;

  void GoToStoryTab();

 protected:
  void Awake() override;
  void GoToPage() override { GoToStoryTab(); }
};

}  // namespace home
