#pragma once
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace foundation {

// One cell of a reward grid: the icon on its background and the amount.
class RewardView : public engine::Component {
 public:
  engine::Ref<engine::Text> value;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Image> rewardBack;

  // A null background leaves the template's as it is.
  void ChangeIcon(const std::shared_ptr<engine::Sprite>& icon,
                  const std::shared_ptr<engine::Sprite>& rewardBackGround);
  // value > 0: "x" and the Persian count, or the Persian count directly followed by the suffix when one
  // is given; value ≤ 0: the suffix alone.
  void ChangeValue(int value, engine::Color textColor, const std::string& suffix);
};

}  // namespace foundation
