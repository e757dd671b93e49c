#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"
#include "platform/engine/ui/text.h"

namespace home {

// The shop's coin counter (first cut: the coin count-up that reward claims use); like the home
// counter, it shows coins the claim has already credited.
class InShopPlayerDataUpdater : public engine::Component {
 public:
  engine::Ref<engine::Text> coinText;

  engine::Task<> UpdateCoins(int claimedCoin);
  bool busy() const { return _busy; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool _busy = false;
};

}  // namespace home
