#pragma once
#include <string>

namespace platform {

// A new device id: 128 bits from the operating system's random source, as 32 lower-case hex digits. The
// game makes it once and keeps it with the player's data; it logs the device in to the game server, so it
// is a secret.
std::string NewDeviceId();

}  // namespace platform
