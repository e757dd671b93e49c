/*
 * Gives a shortcut button its picture and click action, and holds the loaded texture so that it
 * can be released on a change or on destruction.
 */
#include "home/widgets/base_menu_popup_button_handler.h"

#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/world.h"

namespace home {

void BaseMenuPopupButtonHandler::SetImage(const std::string& key) {
  engine::Assets& assets = engine::World::Current().assets();
  // Loaded before the old picture is released: if the load throws, the current one stays.
  auto texture = assets.Load<engine::Texture>(key);
  if (_texture) assets.Release(_texture);
  _texture = std::move(texture);
  if (engine::RawImage* raw = image.Get()) {
    raw->texture = _texture;
    raw->SetNativeSize();
  }
}

void BaseMenuPopupButtonHandler::SetButtonAction(std::function<void()> action) {
  if (engine::Button* b = button.Get()) b->onClick.AddListener(std::move(action));
}

void BaseMenuPopupButtonHandler::OnDestroy() {
  if (_texture) engine::World::Current().assets().Release(_texture);
  _texture.reset();
}

}  // namespace home
