#pragma once

namespace engine {
class World;
}
namespace platform {
class DesktopNotificationService;
}

namespace content {

// What the desktop game installs for its whole run above the game's own objects: the banner that shows
// due notifications and, with `dev`, the developer panel. A restart of the game keeps both.
void InstallRunHelpers(engine::World& world, platform::DesktopNotificationService& notifications, bool dev);

}  // namespace content
