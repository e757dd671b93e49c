/*
 * Answers from one process-wide override while Set has filled it, and otherwise from the build
 * constant and the environment; Set replaces both values together.
 */
#include "platform/services/app_info/app_info.h"

#include <cstdlib>
#include <optional>
#include <utility>

namespace platform {
namespace {

struct Override {
  std::string version;
  std::string packageId;
};
std::optional<Override>& Current() {
  static std::optional<Override> value;
  return value;
}

}  // namespace

std::string AppInfo::Version() {
  return Current() ? Current()->version : BuildVersion;
}

std::string AppInfo::PackageId() {
  if (Current()) return Current()->packageId;
  // Read at each call, so a change to the setting shows at once; an empty setting counts as unset.
  const char* setting = std::getenv("KASHI_PACKAGE_ID");
  return setting && *setting ? setting : DefaultPackageId;
}

void AppInfo::Set(std::string version, std::string packageId) {
  Current() = Override{std::move(version), std::move(packageId)};
}

void AppInfo::Reset() {
  Current().reset();
}

}  // namespace platform
