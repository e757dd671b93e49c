/*
 * Forwards each call to the ScreenState of World::Current(), so settings belong to a world and not
 * to the process. The setters just store the value, without checking its range.
 */
#include "platform/engine/screen.h"

#include "platform/engine/world.h"

namespace engine {

int Screen::currentRefreshRate() {
  return World::Current().screen().refreshRate;
}

ScreenOrientation Screen::orientation() {
  return World::Current().screen().orientation;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
  World::Current().screen().orientation = orientation;
}

int Application::targetFrameRate() {
  return World::Current().screen().targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
  World::Current().screen().targetFrameRate = framesPerSecond;
}

}  // namespace engine
