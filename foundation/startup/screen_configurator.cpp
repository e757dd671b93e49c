/*
 * Locks the screen to portrait and sets the frame rate target: 60 Hz gives 60, 144 Hz gives 120.
 */
#include "foundation/startup/screen_configurator.h"

#include <algorithm>

#include "platform/engine/screen.h"

namespace foundation {

void ScreenConfigurator::FetchFrameRate() {
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  engine::Application::SetTargetFrameRate(std::min(engine::Screen::currentRefreshRate(), kMaxFrameRate));
}

}  // namespace foundation
