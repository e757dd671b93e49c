#pragma once

namespace foundation {

// The player data brought up first, so that the unique id reads as the stored one or, while none is
// stored, as the device's.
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
