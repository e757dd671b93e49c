#pragma once
#include <string>

namespace platform {

// The application's version string and package identifier, as the phone's platform reports them. On
// the desktop: the build's version, and the package id from the setting KASHI_PACKAGE_ID (default
// "ir.kashi.game"). Tests set both.
class AppInfo {
 public:
  static constexpr const char* BuildVersion = "1.0.0";
  static constexpr const char* DefaultPackageId = "ir.kashi.game";

  static std::string Version();
  static std::string PackageId();
  // Replaces what the platform reports, until Reset.
  static void Set(std::string version, std::string packageId);
  static void Reset();
};

}  // namespace platform
