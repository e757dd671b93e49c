#pragma once
#include "live_ops/leaderboard/leaderboard_gift_box.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"

namespace live_ops {

// One of the weekly tab's top-three gift banners: the rewards of `rank` behind a button.
class BannerRankGift : public engine::Component {
 public:
  int rank = 0;
  engine::Ref<engine::Button> openGiftButton;
  engine::Ref<LeaderboardGiftBox> giftBox;
};

}  // namespace live_ops
