#pragma once
#include <functional>
#include <string>

namespace foundation {

// The device's unique identifier as the platform reports it. The app installs the platform's source at
// start-up; without one the identifier is empty.
class DeviceIdentifier {
 public:
  static std::string Get();
  static void SetSource(std::function<std::string()> source);
};

}  // namespace foundation
