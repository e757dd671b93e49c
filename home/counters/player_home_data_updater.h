#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"
#include "platform/engine/ui/text.h"

namespace home {

// The home screen's coin counter (first cut: the coin count-up that reward claims use). Claimed coins
// are credited to the player data by the claim itself; the counter only shows them arriving, so
// nothing is lost when the game closes during the animation.
class PlayerHomeDataUpdater : public engine::Component {
 public:
  static constexpr float kWaitSeconds = 0.75f;
  static constexpr float kCountSeconds = 0.65f;

  engine::Ref<engine::Text> coinText;

  // Counts the shown coins up from the stored coins minus claimedCoin to the stored coins. While a
  // count-up runs it completes at once; the counter then shows the stored coins when it ends.
  engine::Task<> UpdateCoinWithAnimation(int claimedCoin);
  bool busy() const { return _busy; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool _busy = false;
};

}  // namespace home
