/*
 * Fades the popup in, keeps its item picture growing and turning to and fro, and fills in the
 * picture and texts on request. Awake starts the animations and connects the close buttons to the
 * base class's Close. _cachedTexture holds the loaded picture until another replaces it or the
 * popup is destroyed.
 */
#include "foundation/popups/preview_popup.h"

#include "platform/engine/assets.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace foundation {
namespace {

void SetText(const engine::Ref<engine::Text>& field, const std::string& value) {
  if (engine::Text* t = field.Get()) t->text = value;
}

}  // namespace

void PreviewPopup::Awake() {
  // The listeners keep a handle, not a bare pointer, so a click after the popup is gone does
  // nothing.
  engine::Ref<PreviewPopup> self(this);
  for (auto& button : closeButtons)
    if (engine::Button* b = button.Get())
      b->onClick.AddListener([self] {
        if (PreviewPopup* popup = self.Get()) popup->Close();
      });

  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    group->alpha = 0;
    engine::DOFade(group, 1, 0.15f);
  }
  if (engine::RawImage* image = previewItem.Get()) {
    engine::RectTransform& item = image->rectTransform();
    // Reset first because both animation targets below are worked out from this scale: the size
    // goes to 1.1 and the rotation to 0.1 above its start.
    item.localScale = engine::Vec3::One();
    // Each swing takes 0.8 seconds, then plays backwards, without end.
    engine::DOScale(&item, item.localScale * 1.1f, 0.8f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    // Only the turn about the view axis shows in a flat UI.
    engine::DORotate(&item, item.localRotation + item.localScale.z * 0.1f, 0.5f,
                     engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void PreviewPopup::OnDestroy() {
  if (_cachedTexture) engine::World::Current().assets().Release(_cachedTexture);
  _cachedTexture.reset();
}

void PreviewPopup::ChangeItemImage(const std::string& key, float sizeMultiplier, float itemSizeMultiplier) {
  auto texture = engine::World::Current().assets().Load<engine::Texture>(key);
  if (_cachedTexture) engine::World::Current().assets().Release(_cachedTexture);
  // Stored before the image is checked, so the texture is still released later when there is no
  // image to show it on.
  _cachedTexture = texture;
  engine::RawImage* image = previewItem.Get();
  if (!image) return;
  image->texture = texture;
  image->SetNativeSize();
  engine::RectTransform& item = image->rectTransform();
  item.localScale = {sizeMultiplier, sizeMultiplier, sizeMultiplier};
  // SetNativeSize has just reset the size, so the multiplier does not build up over repeated
  // calls: a 200 by 100 picture with 1.5 becomes 300 by 150 each time.
  item.sizeDelta = item.sizeDelta * itemSizeMultiplier;
}

void PreviewPopup::ChangeTitle(const std::string& value) {
  SetText(title, value);
}
void PreviewPopup::ChangeSubTitle(const std::string& value) {
  SetText(subTitle, value);
}
void PreviewPopup::ChangeDescription(const std::string& value) {
  SetText(description, value);
}

}  // namespace foundation
