/*
 * Joins a click to a stored text and callback, and shows a picture either loaded here by key or
 * lent by a caller. A texture loaded by key is kept in _texture and goes back to the assets when
 * another key is loaded or the component is destroyed.
 */
#include "foundation/popups/base_data_button.h"

#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/world.h"

namespace foundation {

void BaseDataButton::Awake() {
  engine::Ref<BaseDataButton> self(this);
  if (engine::Button* b = button.Get())
    b->onClick.AddListener([self] {
      // The text and callback are read at click time, so values set after Awake still count.
      BaseDataButton* me = self.Get();
      if (me && me->_onClick) me->_onClick(me->_data);
    });
}

void BaseDataButton::ReleaseOwnTexture() {
  if (_texture && _textureLoadedByKey) engine::World::Current().assets().Release(_texture);
  _texture.reset();
  _textureLoadedByKey = false;
}

void BaseDataButton::SetImage(const std::string& key) {
  // Loaded before the old one is let go, so a load that throws leaves the current picture held.
  auto texture = engine::World::Current().assets().Load<engine::Texture>(key);
  // A picture loaded for an earlier key is let go, so each load is released once.
  ReleaseOwnTexture();
  _texture = std::move(texture);
  _textureLoadedByKey = true;
  if (engine::RawImage* raw = image.Get()) {
    raw->texture = _texture;
    raw->SetNativeSize();
  }
}

void BaseDataButton::SetImage(std::shared_ptr<engine::Texture> texture) {
  if (engine::RawImage* raw = image.Get()) raw->texture = std::move(texture);
}

void BaseDataButton::OnDestroy() {
  ReleaseOwnTexture();
}

}  // namespace foundation
