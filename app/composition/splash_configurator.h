#pragma once

namespace foundation {

// The player data brought up first, and the device's identifier stored as the unique id while none is.
class IdSetter {
 public:
  static void SetId();
};

// What the start-up needs before anything else: the player's id, then the ad library.
class SplashConfigurator {
 public:
  static void DoConfig();
  static void DoTapSellInit();
};

}  // namespace foundation
