#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "online/leaderboard/leaderboard_score_model.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"
#include "platform/engine/texture.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace live_ops {

struct YaldaEventConfig;

// One player of the event's final ranking: picture, frame and name.
class YaldaResultProfile : public engine::Component {
 public:
  engine::Ref<engine::Image> avatarImage;
  engine::Ref<engine::Image> frameImage;
  engine::Ref<engine::Text> userName;

  // A picture the game does not have keeps the slot's own.
  engine::Task<> Setup(online::LeaderboardScoreModel userData);

 private:
  std::vector<std::shared_ptr<engine::Sprite>> _textures;
};

// The event popup's results tab: the final ranking the server published, best first, one slot each.
class YaldaResultPopup : public engine::Component {
 public:
  static constexpr const char* WaitingPopupKey = "MiniLoadingPopup";

  engine::Ref<engine::Button> closeButton;
  // First = best.
  std::vector<engine::Ref<YaldaResultProfile>> resultProfiles;

  // No results, unreadable ones, more than there are slots, or a failed read: the event popup closes.
  engine::Task<> Setup(std::shared_ptr<YaldaEventConfig> config, std::function<void()> onClose);
};

}  // namespace live_ops
