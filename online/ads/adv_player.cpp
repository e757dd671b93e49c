/*
 * Chooses the network for each rewarded video from one stored flag and flips that flag as the play
 * starts. A flag of 1 means TapSell is next; anything else means Adivery. Calling a network's own
 * method directly also moves the turn.
 */
#include "online/ads/adv_player.h"

#include "foundation/prefs/pref_manager.h"
#include "online/ads/adivery_manager.h"
#include "online/ads/adivery_rewarded_ad.h"
#include "online/ads/adv_token_generator.h"
#include "online/ads/tap_sell_handler.h"
#include "online/services/online_services.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace online {

const std::string AdvPlayer::TapSellAdServiceToken = AdvTokenGenerator::TapSellAdServiceToken();

void AdvPlayer::PlayRewardedVideo(Callback onRewardedLoaded, Callback onClosed, Callback onError) {
  // A missing flag reads as 0, so the first video goes to Adivery, which sets the flag for
  // TapSell; TapSell then clears it for Adivery.
  if (engine::World::Current().prefs().GetInt(TapSellAdServiceToken, 0) == 1)
    PlayTapSellRewardedVideo(std::move(onRewardedLoaded), std::move(onClosed), std::move(onError));
  else
    PlayAdiveryRewardedVideo(std::move(onRewardedLoaded), std::move(onClosed), std::move(onError));
}

void AdvPlayer::PlayTapSellRewardedVideo(Callback onRewardedLoaded, Callback onClosed, Callback onError) {
  // Flipped before the play, whatever its outcome: one network per call.
  foundation::PrefManager::SaveBool(TapSellAdServiceToken, false);
  // TapSell's handler takes the error callback before the closed one, so the last two arguments
  // swap places here.
  TapSellHandler::PlayAdd(std::move(onRewardedLoaded), std::move(onError), std::move(onClosed));
}

void AdvPlayer::PlayAdiveryRewardedVideo(Callback onRewardedLoaded, Callback onClosed, Callback onError) {
  foundation::PrefManager::SaveBool(TapSellAdServiceToken, true);
  OnlineServices::AdiveryManager()->PlayAd<AdiveryRewardedAd>(std::move(onRewardedLoaded),
                                                              std::move(onClosed), std::move(onError));
}

}  // namespace online
