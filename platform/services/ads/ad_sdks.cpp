/*
 * Chooses the TapSell and Adivery implementations callers get: the installed pointer when set,
 * else a function-local desktop instance that is built on the first Shared call, even while
 * another is installed, and lives until exit.
 */
#include "platform/services/ads/adivery_sdk.h"
#include "platform/services/ads/desktop_ads.h"
#include "platform/services/ads/tap_sell_sdk.h"

namespace platform {
namespace {

TapSellSdk* gTapSell = nullptr;
AdiverySdk* gAdivery = nullptr;

}  // namespace

TapSellSdk& TapSellSdk::Shared() {
  static DesktopTapSellSdk desktop;
  return gTapSell ? *gTapSell : desktop;
}
void TapSellSdk::SetShared(TapSellSdk* sdk) {
  gTapSell = sdk;
}

AdiverySdk& AdiverySdk::Shared() {
  static DesktopAdiverySdk desktop;
  return gAdivery ? *gAdivery : desktop;
}
void AdiverySdk::SetShared(AdiverySdk* sdk) {
  gAdivery = sdk;
}

}  // namespace platform
