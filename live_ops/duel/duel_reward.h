#pragma once
#include <memory>

#include "platform/engine/game_object.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace live_ops {

// One reward of the duel's chest: its icon and "x" with the amount.
class DuelReward : public engine::Component {
 public:
  engine::Ref<engine::Image> Icon;
  engine::Ref<engine::Text> Amount;

  void ShowRewardInPopUp(std::shared_ptr<engine::Sprite> icon, int amount);
};

}  // namespace live_ops
