/*
 * Plays coins that are already in the stored total as a count-up on one text. CountCoinsUp starts
 * at the total less the claim, pauses, and tweens to the total it read at the start. With 500
 * stored and 50 claimed, the text runs from 450 to 500.
 */
#include "home/counters/coin_count_up.h"

#include <memory>

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/async_utils.h"
#include "foundation/utils/localization_utils.h"
#include "home/counters/player_home_data_updater.h"
#include "platform/engine/tween.h"

namespace home {
namespace {

void Show(const engine::Ref<engine::Text>& text, int coins) {
  if (engine::Text* t = text.Get())
    t->text = foundation::LocalizationUtils::ToPersianNumbers(std::to_string(coins));
}

}  // namespace

engine::Task<> CountCoinsUp(engine::Ref<engine::Text> text, int claimedCoin) {
  auto& data = *foundation::FoundationServices::DataManager();
  const int target = data.PlayerCoin();
  Show(text, target - claimedCoin);
  co_await foundation::AsyncUtils::WaitForSecondsAsync(PlayerHomeDataUpdater::kBeforeWaitSeconds);
  if (claimedCoin != 0) {
    // Shared by both tween callbacks, so the getter returns what the setter last wrote.
    auto shown = std::make_shared<int>(target - claimedCoin);
    auto tween = engine::DOTween::To([shown] { return *shown; },
                                     [shown, text](int v) {
                                       *shown = v;
                                       Show(text, v);
                                     },
                                     target, PlayerHomeDataUpdater::kCountSeconds);
    co_await engine::AwaitCompletion(tween);
  }
  // Read again, because the stored total may have moved during the waits.
  Show(text, data.PlayerCoin());
}

}  // namespace home
