#include "content/live_ops/win_streak_templates.h"

#include <string>

#include "content/popups/popup_templates.h"
#include "content/ui/ui_kit.h"
#include "live_ops/win_streak/win_streak_player_profile.h"
#include "live_ops/win_streak/win_streak_reward_popup.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace content {

namespace {

using namespace engine;
using namespace content::ui;

constexpr const char* kJellyEnter = "JellyEnter";
constexpr const char* kJellyExit = "JellyExit";

// A racer: a round picture inside its frame.
live_ops::WinStreakPlayerProfile* Racer(const std::string& name, GameObject* parent, Vec2 offset,
                                        float size) {
  GameObject* figure = Child(name, parent, offset, {size, size});
  auto* profile = figure->AddComponent<live_ops::WinStreakPlayerProfile>();
  profile->avatarImage = AddImage(Child("Avatar", figure, {0, 0}, {size * 0.78f, size * 0.78f}), "Avatar-01",
                                  Color::White(), ImageType::Simple);
  profile->avatarFrameImage = AddImage(Fill("Frame", figure), "Frame-01", Color::White(), ImageType::Simple);
  return profile;
}

void BuildRewardPopup(GameObject& root) {
  const Vec2 size{900, 1000};
  GameObject* panel = PopupFrame(root, size);
  auto* popup = root.AddComponent<live_ops::WinStreakRewardPopup>();
  popup->rectTransform = &panel->transform();
  popup->enterAnimationKey = kJellyEnter;
  popup->exitAnimationKey = kJellyExit;
  AddText(Child("Title", panel, {0, 380}, {760, 120}), "قهرمان شدی!", 68, kTitleColor, "bold");
  popup->playerProfile = Racer("PlayerProfile", panel, {0, 170}, 260);
  AddImage(Child("CoinIcon", panel, {110, -40}, {110, 110}), "rewards/coin", Color::White(),
           ImageType::Simple);
  popup->coinAmountText =
      AddText(Child("CoinAmount", panel, {-60, -40}, {260, 110}), "", 72, kTitleColor, "bold");
  popup->userAmountText = AddText(Child("UserAmount", panel, {0, -190}, {780, 140}), "", 44, kBodyColor);
  popup->closeButtons.emplace_back(AddButton("ClaimButton", panel, {0, -370}, {400, 150}, "دریافت").button);
  popup->closeButtons.emplace_back(CloseCross(panel, size));
}

}  // namespace

void RegisterWinStreakTemplates(Assets& assets) {
  assets.RegisterTemplate(live_ops::WinStreakRewardPopup::kPopupKey, BuildRewardPopup);
}

}  // namespace content
