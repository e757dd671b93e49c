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

namespace foundation {

// An image button that carries a text (an avatar or frame key) and hands it to its click callback.
class BaseDataButton : public engine::Component {
 public:
  engine::Ref<engine::RawImage> image;
  engine::Ref<engine::Button> button;

  void SetData(const std::string& data) { _data = data; }
  void SetOnClick(std::function<void(const std::string&)> callback) { _onClick = std::move(callback); }
  // Loads the picture (blocking) and shows it at its native size; the button keeps it loaded while it
  // shows it.
  void SetImage(const std::string& key);
  // Shows a picture someone else keeps loaded.
  void SetImage(std::shared_ptr<engine::Texture> texture);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ReleaseOwnTexture();
  std::shared_ptr<engine::Texture> _texture;
  bool _textureLoadedByKey = false;
  std::string _data;
  std::function<void(const std::string&)> _onClick;
};

}  // namespace foundation
