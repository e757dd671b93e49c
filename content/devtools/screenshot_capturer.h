#pragma once
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"

namespace content {

// Saves what the screen shows as a PNG when `captureKey` goes down, without the canvas the capturer
// itself sits on (the developer overlay). A relative `saveFolder` lies in the player's data folder,
// never in the working folder the game was started from.
class ScreenshotCapturer : public engine::Component {
 public:
  engine::KeyCode captureKey = engine::KeyCode::S;
  std::string saveFolder = "Screenshots";
  bool logOutputPaths = true;

  // The file written, or "" (with the reason logged) when it could not be.
  std::string Capture();

 protected:
  void Update() override;
};

}  // namespace content
