#pragma once

#include "platform/engine/math.h"

namespace foundation {
class RewardDisplayGrid;
}
namespace engine {
class Assets;
class GameObject;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace content {

// A light bar with its icon at the right end (where a right-to-left line starts) and its count.
struct CounterBar {
  engine::GameObject* bar;
  engine::RectTransform* icon;
  engine::Text* count;
};
CounterBar MakeCounterBar(const char* name, engine::GameObject* parent, engine::Vec2 offset,
                          const char* sprite);
// A right-to-left bar of progress, its green part filling from the right.
engine::Slider* MakeProgressBar(engine::GameObject* parent, engine::Vec2 offset, engine::Vec2 size);
// A count toward a total under a bar: "۵ / ۸" read right to left.
void MakeStepTexts(engine::GameObject* parent, engine::Vec2 offset, engine::Text*& points,
                   engine::Text*& cost);

// A small grid of reward cells in `columns` columns, laid out from the right, drawn at `scale`.
foundation::RewardDisplayGrid* MakeRewardGrid(engine::GameObject* parent, engine::Vec2 offset,
                                              engine::Vec2 size, float scale, int columns);

// The home page's HUD (coins, stars, avatar and frame, the lucky-plant bar and its cycle's count-down),
// built on `page`.
void BuildHomeHud(engine::GameObject* page);
// The HUD's flying icons ("ShootingCoin", "ShootingStar", "ShootingLuckyPlant"), the lucky-plant popup
// "LuckyPlantPopUp" and its row "LuckyPlantMilestoneButton".
void RegisterHomeHudTemplates(engine::Assets& assets);

}  // namespace content
