/*
 * Keeps one process-wide ServerTimeSource: Set replaces it whole, and until then Get returns one
 * whose functions are empty.
 */
#include "foundation/clock/server_time_source.h"

#include <utility>

namespace foundation {
namespace {
ServerTimeSource& Current() {
  static ServerTimeSource source;
  return source;
}
}  // namespace

void ServerTimeSource::Set(ServerTimeSource source) {
  Current() = std::move(source);
}

const ServerTimeSource& ServerTimeSource::Get() {
  return Current();
}

}  // namespace foundation
