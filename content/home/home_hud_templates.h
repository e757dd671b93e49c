#pragma once

namespace engine {
class Assets;
class GameObject;
}  // namespace engine

namespace content {

// The home page's HUD (coins, stars, avatar and frame, the lucky-plant bar and its cycle's count-down),
// built on `page`.
void BuildHomeHud(engine::GameObject* page);
// The HUD's flying icons ("ShootingCoin", "ShootingStar", "ShootingLuckyPlant"), the lucky-plant popup
// "LuckyPlantPopUp" and its row "LuckyPlantMilestoneButton".
void RegisterHomeHudTemplates(engine::Assets& assets);

}  // namespace content
