/*
 * Builds the two counters of the level screen and the pieces that fly to them. BuildBonusCounters
 * makes sure the piece templates exist, lays out the plates, then hands their rectangles and texts
 * to a GameBonusView, which it publishes in the container before adding the controller. The tile
 * bar is read from the container, so the board has to be built first, and the HUD later picks the
 * counters up from the same container.
 */
#include "content/core_game/bonus_counters.h"

#include "content/ui/ui_kit.h"
#include "core_game/bonus/game_bonus_controller.h"
#include "core_game/bonus/game_bonus_view.h"
#include "core_game/tile_bar/tile_bar_view.h"
#include "app/composition/core_game_container.h"
#include "platform/engine/world.h"

namespace content {
namespace {

using namespace engine;
using namespace content::ui;

// Shared by the flying piece and the counter's icon, as is the plant's sprite, so a piece matches
// the icon.
constexpr const char* kCoinSprite = "rewards/coin";
constexpr const char* kLuckyPlantSprite = "tiles/Tree";
// Either side of the level number in the top row.
constexpr Vec2 kCoinCounterCentre{-236, 848};
// The mirror of the coin counter. With a width of 240 it spans 116 to 356, which clears the level
// plate's edge at 100 and the settings button's at 397.
constexpr Vec2 kLuckyPlantCounterCentre{236, 848};
constexpr Vec2 kCounterSize{240, 100};
constexpr Vec2 kIconSize{80, 80};

// The picture sits on the root itself, so moving or scaling the root carries the whole piece.
void BuildPiece(GameObject& root, const char* sprite) {
  root.transform().sizeDelta = kIconSize;
  AddImage(&root, sprite, Color::White(), ImageType::Simple)->preserveAspect = true;
}

// A light plate with its icon on the left and its number beside it.
struct Counter {
  // Parent of the other two, so hiding or moving it takes them along.
  RectTransform* plate;
  RectTransform* icon;
  Text* number;
};

// Offsets run from the plate's centre: the icon lands at -120 + 55 = -65 and covers -105 to -25,
// the number covers -35 to 105, both inside the plate's 120 on either side.
Counter MakeCounter(const char* name, GameObject* parent, Vec2 centre, const char* sprite) {
  GameObject* plate = Child(name, parent, centre, kCounterSize);
  AddImage(plate, "ui/panel");
  GameObject* icon = Child(std::string(name) + "Icon", plate, {-kCounterSize.x / 2 + 55, 0}, kIconSize);
  AddImage(icon, sprite, Color::White(), ImageType::Simple)->preserveAspect = true;
  Text* number = AddText(Child("Count", plate, {35, 0}, {140, 80}), "۰", 46, kTitleColor, "bold");
  return {&plate->transform(), &icon->transform(), number};
}

}  // namespace

void RegisterBonusPieceTemplates(Assets& assets) {
  assets.RegisterTemplate(core_game::GameBonusView::kShootingCoinKey,
                          [](GameObject& root) { BuildPiece(root, kCoinSprite); });
  assets.RegisterTemplate(core_game::GameBonusView::kFlyingLuckyPlantKey,
                          [](GameObject& root) { BuildPiece(root, kLuckyPlantSprite); });
}

void BuildBonusCounters(GameObject& canvas, foundation::CoreGameContainer& container) {
  Assets& assets = World::Current().assets();
  // One call registers both pieces, so it runs when either key is absent and is skipped once both
  // are there.
  if (!assets.HasTemplate(core_game::GameBonusView::kShootingCoinKey) ||
      !assets.HasTemplate(core_game::GameBonusView::kFlyingLuckyPlantKey))
    RegisterBonusPieceTemplates(assets);

  GameObject* root = Child("BonusCounters", &canvas, {0, 0}, {0, 0});
  Counter coins = MakeCounter("Coin", root, kCoinCounterCentre, kCoinSprite);
  Counter plants = MakeCounter("LuckyPlant", root, kLuckyPlantCounterCentre, kLuckyPlantSprite);
  // "taken / in the level", the level's count in smaller type after the slash.
  plants.number->transform().anchoredPosition = {0, 0};
  // Narrowed from 140 to make room for the level's count: the number now covers -35 to 35, the
  // slash 35 to 55 and the count 50 to 110.
  plants.number->transform().sizeDelta = {70, 80};
  AddText(Child("Slash", &plants.plate->gameObject(), {45, 0}, {20, 80}), "/", 40, kBodyColor, "bold");
  Text* all =
      AddText(Child("All", &plants.plate->gameObject(), {80, 0}, {60, 80}), "۰", 36, kBodyColor, "bold");

  auto* view = root->AddComponent<core_game::GameBonusView>();
  view->coinText = coins.number;
  view->luckyPlantText = plants.number;
  view->allLuckyPlantsNumber = all;
  // The whole plate goes in, not just the icon, because BuildCoreGameHud passes this object on to
  // its updater as coinObject.
  view->coin = coins.plate;
  view->luckyPlant = plants.plate;
  view->coinIcon = coins.icon;
  view->luckyPlantIcon = plants.icon;
  // Without a published tile bar view the field keeps its default.
  if (core_game::TileBarView* bar = container._tileBarView.Get()) view->tileBar = bar->tileBar;
  container.gameBonusView = view;
  // After the view on the same object, so the counters exist when the tally starts.
  root->AddComponent<core_game::GameBonusController>();
}

}  // namespace content
