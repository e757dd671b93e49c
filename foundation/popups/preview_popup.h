#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "platform/engine/texture.h"

namespace engine {
class Button;
class CanvasGroup;
class RawImage;
class Text;
}  // namespace engine

namespace foundation {

// Shows one item (a powerup) with its title, subtitle and description; the item breathes and sways
// gently while the popup is open. Popup key "PreviewPopup".
class PreviewPopup : public BasePopupController {
 public:
  engine::Ref<engine::RawImage> previewItem;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> subTitle;
  engine::Ref<engine::Text> description;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  // Loads the item's picture (blocking) and shows it at its native size, scaled by `sizeMultiplier`
  // and with its width and height multiplied by `itemSizeMultiplier`.
  void ChangeItemImage(const std::string& key, float sizeMultiplier, float itemSizeMultiplier);
  void ChangeTitle(const std::string& value);
  void ChangeSubTitle(const std::string& value);
  void ChangeDescription(const std::string& value);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::Texture> _cachedTexture;
};

}  // namespace foundation
