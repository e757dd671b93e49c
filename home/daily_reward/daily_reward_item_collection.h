#pragma once
#include <memory>

#include "home/daily_reward/daily_reward_config.h"
#include "platform/engine/game_object.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace home {

// One day of the calendar (templates "DailyRewardItemCollectionNormal" and
// "DailyRewardItemCollectionSpecial"): its frame, its day's rewards, and the mark of today's cell.
class DailyRewardItemCollection : public engine::Component {
 public:
  static constexpr const char* NormalTemplateKey = "DailyRewardItemCollectionNormal";
  static constexpr const char* SpecialTemplateKey = "DailyRewardItemCollectionSpecial";

  engine::Ref<engine::Image> frameImage;
  engine::Ref<engine::GameObject> preview;
  engine::Ref<engine::RectTransform> itemContainer;
  engine::Ref<engine::Text> dayNumberText;

  // `dayNumber` is the day's 0-based index; the cell reads it counted from one.
  void Setup(const DailyRewardModel& dailyRewardModel, int dayNumber);
  void CreateItems(const DailyRewardModel& dailyRewardModel);
  // Shows or hides today's mark; the frame's picture changes only when one is given.
  void ToggleItem(std::shared_ptr<engine::Sprite> frameSprite, bool activate);
  bool IsToday() const;
};

}  // namespace home
