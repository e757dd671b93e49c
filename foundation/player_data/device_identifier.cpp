/*
 * Hands out the device identifier through one shared callback: SetSource replaces it, and Get
 * calls it afresh each time, keeping no copy of the result.
 */
#include "foundation/player_data/device_identifier.h"

namespace foundation {
namespace {
// The static is built on the first call, so it exists even for a caller that runs during static
// initialization.
std::function<std::string()>& Source() {
  static std::function<std::string()> source;
  return source;
}
}  // namespace

std::string DeviceIdentifier::Get() {
  return Source() ? Source()() : std::string();
}
void DeviceIdentifier::SetSource(std::function<std::string()> source) {
  Source() = std::move(source);
}

}  // namespace foundation
