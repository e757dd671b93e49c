/*
 * Declares the item that LeaderboardGiftBox creates from the template named by TemplateKey, once
 * per reward; that template must carry this component for the box to fill it.
 */
#pragma once
#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace live_ops {

// One reward of a rank's tooltip.
class LeaderboardGift : public engine::Component {
 public:
  static constexpr const char* TemplateKey = "LeaderboardGift";

  engine::Ref<engine::Text> value;
  engine::Ref<engine::Image> image;

  void ChangeValue(int amount);
  void ChangeIcon(std::shared_ptr<engine::Sprite> texture);
};

}  // namespace live_ops
