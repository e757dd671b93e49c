/*
 * Plays the arrival of shop coins that the player data already holds. UpdateCoins sets the counter
 * back by the claimed amount, pauses, starts the sound and hands over to ShowCoinAnimation, which
 * has DoAnimation launch the flying coins and then starts the count-up. _isWorking lets one
 * arrival through at a time. The count ends by reading the stored total again, so a claim that was
 * turned away meanwhile is included.
 */
#include "home/counters/in_shop_player_data_updater.h"

#include <memory>

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/utils/async_utils.h"
#include "foundation/utils/localization_utils.h"
#include "home/counters/player_home_data_updater.h"
#include "home/services/home_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/tween.h"
#include "platform/engine/world.h"

namespace home {

void InShopPlayerDataUpdater::Awake() {
  HomeServices::InShopPlayerDataUpdater() = this;
  auto& data = *foundation::FoundationServices::DataManager();
  data.Initialize();
  ShowCoins(data.PlayerCoin());
}

void InShopPlayerDataUpdater::OnDestroy() {
  auto& field = HomeServices::InShopPlayerDataUpdater();
  // Clears the slot only if it still holds this counter, so one that has published itself since
  // stays reachable.
  if (field.Get() == this) field = {};
}

void InShopPlayerDataUpdater::ShowCoins(int coins) {
  if (engine::Text* t = coinText.Get())
    t->text = foundation::LocalizationUtils::ToPersianNumbers(std::to_string(coins));
}

engine::Task<> InShopPlayerDataUpdater::UpdateCoins(int claimedCoin) {
  auto& data = *foundation::FoundationServices::DataManager();
  if (_isWorking) co_return;  // credited already; the arrival that plays ends on the total
  _isWorking = true;
  // The claim is already in the stored total: with 500 stored and 50 claimed, the counter starts
  // at 450.
  const int stored = data.PlayerCoin() - claimedCoin;
  ShowCoins(stored);
  co_await foundation::AsyncUtils::WaitForSecondsAsync(PlayerHomeDataUpdater::kBeforeWaitSeconds);
  if (claimedCoin != 0) {
    if (auto sound = foundation::FoundationServices::SoundManager())
      engine::Spawn(sound->PlaySfx(foundation::SoundType::CoinSfx));
    co_await ShowCoinAnimation(stored, stored + claimedCoin, PlayerHomeDataUpdater::kCountSeconds);
  }
  _isWorking = false;
}

engine::Task<> InShopPlayerDataUpdater::ShowCoinAnimation(int beginValue, int endValue, float duration) {
  if (endValue != 0) {
    if (engine::RectTransform* b = coinBar.Get())
      engine::DOScale(b, PlayerHomeDataUpdater::kPulseScale, duration);
    // Each coin flies for 0.8 of the count's duration. This await ends once the last coin is
    // launched, not once it has landed.
    co_await DoAnimation(beginValue, endValue, duration / 1.25f);
  }
  auto shown = std::make_shared<int>(beginValue);
  engine::Ref<InShopPlayerDataUpdater> self(this);
  auto show = [self](int v) {
    if (InShopPlayerDataUpdater* counter = self.Get()) counter->ShowCoins(v);
  };
  // The count is started but not awaited, so this task returns while the number is still climbing.
  // The callbacks hold a Ref and do nothing once the counter is gone.
  engine::DOTween::To([shown] { return *shown; },
                      [shown, show](int v) {
                        *shown = v;
                        show(v);
                      },
                      endValue, duration)
      .SetTarget(self)
      .OnComplete([self, duration] {
        InShopPlayerDataUpdater* counter = self.Get();
        if (!counter) return;
        // Whatever else arrived or was spent meanwhile, the counter ends on the total.
        counter->ShowCoins(foundation::FoundationServices::DataManager()->PlayerCoin());
        if (engine::RectTransform* b = counter->coinBar.Get()) engine::DOScale(b, 1.f, duration);
      });
}

engine::Task<> InShopPlayerDataUpdater::DoAnimation(int beginValue, int endValue, float duration) {
  const int n = PlayerHomeDataUpdater::DetermineCountOfAnimation(beginValue, endValue);
  for (int i = 0; i < n; ++i) {
    // The pause comes before each coin, the first included, and staggers the launches.
    co_await foundation::AsyncUtils::WaitForSecondsAsync(PlayerHomeDataUpdater::kIconIntervalSeconds);
    // Fetched anew after each pause, since the icon may have been destroyed in the meantime.
    engine::RectTransform* target = coinIcon.Get();
    if (!target) co_return;
    // From the middle of the screen: the centre of the root canvas the counter draws on.
    engine::Canvas* c = canvas.Get();
    engine::Canvas* root = c ? c->rootCanvas() : nullptr;
    const engine::Vec2 middle = root ? root->transform().WorldRect().center() : engine::Vec2{540, 960};
    engine::GameObject* coin = engine::Instantiate(
        engine::World::Current().assets().GetTemplate(ShootingCoinKey), &target->gameObject());
    // The coin is a child of the icon, so the screen's middle is converted to the icon's local
    // space, where {0, 0} is the landing point.
    coin->transform().SetLocalPosition(target->InverseTransformPoint(middle));
    engine::Ref<engine::GameObject> piece(coin);
    auto gone = [piece] {
      if (engine::GameObject* go = piece.Get()) engine::Destroy(go);
    };
    // Cleanup hangs on both endings, so a coin whose flight is cut short is removed as well.
    engine::DOLocalMove(&coin->transform(), {0, 0}, duration)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete(gone)
        .OnKill(gone);
  }
}

}  // namespace home
