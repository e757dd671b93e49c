#pragma once
#include "platform/engine/math.h"

namespace engine {
class GameObject;
}
namespace live_ops {
class YaldaAuthenticatePopup;
}

namespace content {

// The event popup's verification tab on `root`, which fills the popup's panel of `panelSize`. The tab
// is built inactive; the event popup shows it.
live_ops::YaldaAuthenticatePopup* BuildYaldaAuthenticateTab(engine::GameObject* root, engine::Vec2 panelSize);

}  // namespace content
