/*
 * Dresses the play button for the player's next level and starts that level on a tap. The player's
 * score picks the level, its tag picks a skin, and the skin's assets and texts are then applied to
 * whichever parts of the button are attached. A tap passes the level and heart checks before the
 * load is spawned, and a flag keeps a second load from starting meanwhile. Pointer events only
 * drive the press animation and an inside flag.
 */
#include "home/play_entry/home_menu_core_game_player.h"

#include <stdexcept>
#include <string>

#include "core_game/model/level_repo.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/localization_utils.h"
#include "home/play_entry/core_game_entry.h"
#include "home/play_entry/font_material.h"
#include "home/play_entry/need_more_heart_popup_handler.h"
#include "platform/engine/assets.h"
#include "platform/engine/texture.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/outline.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace home {

using core_game::LevelTag;
using foundation::FoundationServices;

namespace {

// The float divisor matters: 128 / 255 in integers would be 0, while here it gives about 0.5.
engine::Color Rgba(const std::array<int, 4>& c) {
  return {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f};
}

}  // namespace

// The two hardest tags differ only in their text. Each tag but normal places the label at 25
// instead of 0, together with a line of difficulty text.
HomeMenuCoreGamePlayer::Skin HomeMenuCoreGamePlayer::SkinOf(LevelTag tag) {
  const engine::Color hard{100 / 255.f, 0, 10 / 255.f, 1};
  const engine::Color veryHard{67 / 255.f, 7 / 255.f, 65 / 255.f, 1};
  switch (tag) {
    case LevelTag::normal:
      return {"UiMenuButton-3", "DUDE Atlas Material - White with Green Outline", 0, "",
              engine::Color::White()};
    case LevelTag::hard:
      return {"UiMenuButton-4", "DUDE Atlas Material - White with Red Outline", 25, "مرحله سخت", hard};
    case LevelTag::veryHard:
      return {"UiMenuButton-2", "DUDE Atlas Material - White with Purple Outline", 25, "مرحله خیلی سخت",
              veryHard};
    case LevelTag::extremeHard:
      return {"UiMenuButton-2", "DUDE Atlas Material - White with Purple Outline", 25, "چالش واقعی!!!",
              veryHard};
  }
  // The switch has no default, so a tag cast from a number outside the enumeration ends up here.
  throw std::out_of_range("HomeMenuCoreGamePlayer: level tag " + std::to_string(static_cast<int>(tag)) +
                          " has no skin");
}

void HomeMenuCoreGamePlayer::Awake() {
  InitializeLevelGenerator();
  ChangePlayButtonUi();
  if (engine::Button* b = playButton.Get()) b->onClick.AddListener([this] { PlayCoreGame(); });
}

void HomeMenuCoreGamePlayer::OnDestroy() {
  _tempFontMaterial.reset();
  _newButtonTexture.reset();
}

void HomeMenuCoreGamePlayer::InitializeLevelGenerator() {
  CoreGameEntry::InitializeMainLevelGenerator();
}

void HomeMenuCoreGamePlayer::ChangePlayButtonUi() {
  engine::Assets& assets = engine::World::Current().assets();
  auto repo = assets.Load<core_game::LevelRepo>("LevelRepo");
  foundation::DataManager& data = *FoundationServices::DataManager();
  data.Initialize();
  const int index = data.PlayerScore();
  // With 10 levels, scores 0 to 9 select a level and 10 means all are won. The same test keeps the
  // index into the list within bounds, a negative score included.
  const bool allWon = index < 0 || index >= static_cast<int>(repo->levels.size());
  // With every level won the button keeps the plain look and says so.
  const Skin skin = SkinOf(allWon ? LevelTag::normal : repo->levels[static_cast<size_t>(index)].levelTag);

  // Both assets are held in members, so they stay referenced after this call, until OnDestroy or
  // the next refresh.
  _tempFontMaterial = assets.Load<FontMaterial>(skin.labelMaterial);
  _newButtonTexture = assets.Load<engine::Sprite>(skin.buttonTexture);
  // Only the height moves; x keeps its value.
  if (engine::RectTransform* rect = levelTextDataRect.Get())
    rect->SetLocalPosition({rect->localPosition().x, skin.labelY});
  if (engine::Text* tag = buttonLevelTagText.Get()) {
    tag->text = skin.difficultyText;
    tag->color = skin.difficultyColour;
  }
  if (engine::Image* image = buttonImage.Get()) {
    image->sprite = _newButtonTexture;
    // Follows the sprite change, because the size is taken from the new sprite.
    image->SetNativeSize();
  }
  if (engine::Text* label = buttonLevelDataText.Get()) {
    engine::Outline* outline = label->gameObject().GetComponent<engine::Outline>();
    // Added once; later refreshes find the outline and only restyle it.
    if (!outline) outline = label->gameObject().AddComponent<engine::Outline>();
    outline->effectColor = Rgba(_tempFontMaterial->outlineColor);
    outline->effectDistance = _tempFontMaterial->outlineWidth;
    // The label's own copy of the material: its face white whatever the material says.
    label->color = engine::Color::White();
    // The shown number is one above the index: score 0 reads as level 1.
    label->text =
        allWon ? AllLevelsWonText
               : foundation::LocalizationUtils::ToPersianNumbers("مرحله   " + std::to_string(index + 1));
  }
}

void HomeMenuCoreGamePlayer::PlayCoreGame() {
  CoreGameEntry::UseMainLevelGenerator();
  if (!CoreGameEntry::HasLevelLeft()) return;
  if (CoreGameEntry::CanPlay()) {
    engine::Spawn(this, TryToLoadCoreGame());
  } else {
    FoundationServices::PopupManager()->ShowPopup(NeedMoreHeartPopupHandler::PopupKey);
  }
}

engine::Task<> HomeMenuCoreGamePlayer::TryToLoadCoreGame() {
  if (_isLoading) co_return;
  // No suspension lies between the test above and this line, so a second tap cannot slip in
  // between.
  _isLoading = true;
  // The switch may be under way before this returns, with the menu still on screen for a frame or more:
  // only a restore in its place, or a failed switch, lets a later tap try again.
  const bool started = co_await CoreGameEntry::TryToLoadCoreGame();
  if (!started) _isLoading = false;
}

void HomeMenuCoreGamePlayer::OnPointerDown(engine::PointerEventData&) {
  _isInsideButton = true;
  engine::DOScale(&transform(), engine::Vec3{PressScale, PressScale, 1}, PressTime);
}

void HomeMenuCoreGamePlayer::OnPointerUp(engine::PointerEventData&) {
  // The press animation may still be running; it is stopped so that two tweens do not drive the
  // same scale.
  engine::DOTween::Kill(&transform());
  engine::DOScale(&transform(), engine::Vec3{1, 1, 1}, PressTime);
  _isInsideButton = false;
}

void HomeMenuCoreGamePlayer::OnPointerEnter(engine::PointerEventData&) {
  _isInsideButton = true;
}

void HomeMenuCoreGamePlayer::OnPointerExit(engine::PointerEventData&) {
  _isInsideButton = false;
}

}  // namespace home
