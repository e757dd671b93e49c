#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/texture.h"

namespace engine {
class Button;
class RawImage;
}  // namespace engine

namespace home {

// A shortcut button of the Home page made from "MenuPopupButton" by a feature that opens a popup from
// it (rate-us, referral): the feature gives its picture and its action.
class BaseMenuPopupButtonHandler : public engine::Component {
 public:
  static constexpr const char* TemplateKey = "MenuPopupButton";

  engine::Ref<engine::RawImage> image;
  engine::Ref<engine::Button> button;

  // Loads the picture (blocking), keeps it and shows it at its size. Throws as the asset load does.
  void SetImage(const std::string& key);
  // Adds one more click listener each call.
  void SetButtonAction(std::function<void()> action);

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::Texture> _texture;
};

}  // namespace home
