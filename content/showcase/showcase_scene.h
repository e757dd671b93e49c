#pragma once
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace content {

// A small scene of the engine's components (Persian texts and digits, a tile picture, a button that
// counts its taps), opened with --scene showcase. Registered by name only ("Showcase").
void RegisterShowcaseScene(engine::SceneManager& scenes);

// Counts the button's taps on its label, in Persian digits, and changes the button's colour each time.
class ShowcaseCounter : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Image> background;
  int taps() const { return _taps; }

 protected:
  void Awake() override;

 private:
  void OnTap();
  int _taps = 0;
};

// 1234 as "۱۲۳۴".
std::string PersianNumber(int value);

}  // namespace content
