#include "content/core_game/powerup_buttons.h"

#include <string>

#include "content/ui/ui_kit.h"
#include "core_game/powerups/plus_one_view.h"
#include "core_game/powerups/power_up_handler.h"
#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

// Under the tile bar (centred at y -685, 150 high), above the bottom edge of the 1080 × 1920 frame.
constexpr float kRowY = -868;
constexpr Vec2 kButtonSize{150, 150};
constexpr float kPictureSize = 110;
constexpr Color kBadgeColor = Color::Hex(0xE0344B);

std::shared_ptr<Texture> TryTexture(const std::string& key) {
  try {
    return World::Current().assets().Load<Texture>(key);
  } catch (const AssetError& e) {
    Debug::LogWarning(e.what());
    return nullptr;
  }
}

struct PowerupButton {
  Button* button;
  RawImage* picture;
  Text* count;
};

// A button with the powerup's picture and, at its top corner, the badge holding its count.
PowerupButton MakePowerupButton(const std::string& name, GameObject* row, float x,
                                const std::string& picture) {
  LabelledButton button = AddButton(name, row, {x, 0}, kButtonSize, "", true);
  GameObject* go = &button.button->gameObject();
  auto* image = Child("Picture", go, {0, 4}, {kPictureSize, kPictureSize})->AddComponent<RawImage>();
  image->texture = TryTexture(picture);
  image->raycastTarget = false;
  GameObject* badge = Child("CountBadge", go, {56, 56}, {64, 64});
  AddImage(badge, "ui/panel", kBadgeColor);
  Text* count = AddText(Child("Count", badge, {0, 2}, {64, 56}), "", 36, Color::White(), "bold");
  return {button.button, image, count};
}

}  // namespace

void BuildPowerupButtons(GameObject& canvas) {
  GameObject* row = Child("PowerupButtons", &canvas, {0, kRowY}, {1000, kButtonSize.y});
  // The scene wakes once it is built, so the handler finds its fields wired.
  auto* handler = GameObject::Create("PowerUpHandler", row)->AddComponent<core_game::PowerUpHandler>();

  // Right to left, the way the screen reads: take-back first.
  PowerupButton takeBack = MakePowerupButton("CacheFromBarButton", row, 360, "rewards/CacheFromBarPowerup");
  PowerupButton hook = MakePowerupButton("CacheFromGameButton", row, 120, "rewards/CacheFromGamePowerup");
  PowerupButton magnet = MakePowerupButton("MagnetButton", row, -120, "rewards/MagnetPowerup");
  PowerupButton plusOne = MakePowerupButton("PlusOneButton", row, -360, "rewards/PlusOnePowerup");

  // The unlimited badge and the count-down sit where the plus-one button is while it is away.
  GameObject* plusOneState = Child("PlusOneView", row, {-360, 0}, kButtonSize);
  auto* view = plusOneState->AddComponent<core_game::PlusOneView>();
  GameObject* unlimited = Child("Unlimited", plusOneState, {0, 0}, {kPictureSize, kPictureSize});
  auto* infinity = unlimited->AddComponent<RawImage>();
  infinity->texture = TryTexture("rewards/UnlimitedPlusOne");
  infinity->raycastTarget = false;
  unlimited->transform().localScale = {0, 0, 0};
  view->unlimitedParent = &unlimited->transform();
  Text* countDown = AddText(Child("CountDown", plusOneState, {0, 0}, {240, 80}), "", 40, kTitleColor, "bold");
  countDown->transform().localScale = {0, 0, 0};
  view->timerText = countDown;

  handler->cacheFromBarBtn = takeBack.button;
  handler->cacheFromGameBtn = hook.button;
  handler->magnetFromGameBtn = magnet.button;
  handler->plusOneBtn = plusOne.button;
  handler->cacheFromBarRawImage = takeBack.picture;
  handler->cacheFromGameRawImage = hook.picture;
  handler->magnetRawImage = magnet.picture;
  handler->plusOneRawImage = plusOne.picture;
  handler->cacheFromBarNumberText = takeBack.count;
  handler->cacheFromGameNumberText = hook.count;
  handler->magnetNumberText = magnet.count;
  handler->plusOneNumberText = plusOne.count;
  handler->plusOneView = view;
}

}  // namespace content
