#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/text.h"

namespace home {

// The shop's coin counter. Coins granted in the shop are credited by their claim; the counter shows
// them arriving: the sound, the bar's pulse, coins flying in from the middle of the screen and the
// count-up. It publishes itself for the claim when it is created.
class InShopPlayerDataUpdater : public engine::Component {
 public:
  static constexpr const char* ShootingCoinKey = "ShootingCoin";

  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::RectTransform> coinBar;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::RectTransform> coinIcon;

  // `claimedCoin` coins, already credited, arrive on the counter. While one arrival plays, a second
  // is only added to what the counter ends on.
  engine::Task<> UpdateCoins(int claimedCoin);
  bool busy() const { return _isWorking; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task<> ShowCoinAnimation(int beginValue, int endValue, float duration);
  engine::Task<> DoAnimation(int beginValue, int endValue, float duration);
  void ShowCoins(int coins);

  bool _isWorking = false;
};

}  // namespace home
