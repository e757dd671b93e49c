#include "content/core_game/core_game_board.h"

#include "core_game/board/level_view.h"
#include "core_game/cache_bar/cached_tile_bar_view.h"
#include "core_game/level_flow/level_controller.h"
#include "core_game/powerups/power_up_handler.h"
#include "core_game/tile_bar/tile_bar_view.h"
#include "app/composition/core_game_container.h"
#include "app/composition/main_container.h"
#include "foundation/effects/visual_effect_player.h"
#include "foundation/sound/sound_player.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/world.h"

namespace content {
namespace {

using namespace engine;

// Positions from the centre of the 1080 × 1920 frame: the board centred across, in the middle of the
// space the two bars below it leave; the cache bar just under the board, the tile bar under that.
constexpr Vec2 kBoardCentre{0, 180};
constexpr Vec2 kCacheBarCentre{0, -500};
constexpr Vec2 kTileBarCentre{0, -685};
constexpr float kBarHeight = 150;
// A little less than a slot's step (tileBarXStep + TileBarOffset), so neighbouring wells stand apart.
constexpr Vec2 kSlotWellSize{124, 136};
// The default board: 17 × 19 cells of 59 units.
constexpr Vec2 kBoardSize{1003, 1121};

GameObject* Centred(const char* name, GameObject* parent, Vec2 offset, Vec2 size) {
  auto* go = GameObject::Create(name, parent);
  RectTransform& t = go->transform();
  t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
  t.anchoredPosition = offset;
  t.sizeDelta = size;
  return go;
}

// A bar: its row (the parent of its tiles) and the backing rectangle that the bar's scaler sizes to the
// level.
struct Bar {
  RectTransform* row;
  RectTransform* backing;
};

Bar MakeBar(const char* name, GameObject* parent, Vec2 centre) {
  GameObject* row = Centred(name, parent, centre, {1000, kBarHeight});
  GameObject* backing = Centred("Backing", row, {0, 0}, {1000, kBarHeight});
  return {&row->transform(), &backing->transform()};
}

// The cache bar's frame reaches `margin` beyond the backing rectangle on each side, so that the outer
// tiles, which stand out past the rectangle, still sit inside it.
void AddSlicedFrame(RectTransform& backing, float margin, const char* sprite) {
  GameObject* frame = GameObject::Create("Frame", &backing.gameObject());
  RectTransform& t = frame->transform();
  t.anchorMin = {0, 0};
  t.anchorMax = {1, 1};
  t.sizeDelta = {2 * margin, 24};
  auto* image = frame->AddComponent<Image>();
  image->sprite = World::Current().assets().Load<Sprite>(sprite);
  image->type = ImageType::Sliced;
  image->raycastTarget = false;
}

}  // namespace

CoreGameBoardParts BuildCoreGameBoard(GameObject& canvas, foundation::CoreGameContainer& container) {
  GameObject* board = Centred("Board", &canvas, kBoardCentre, kBoardSize);
  auto* levelView = board->AddComponent<core_game::LevelView>();
  levelView->mainCanvas = &Centred("Layers", board, {0, 0}, kBoardSize)->transform();
  // New tile views are made here and move onto their layer at once.
  levelView->reservedTransform = &Centred("Reserve", board, {0, 0}, {0, 0})->transform();
  container._levelView = levelView;

  // After the board, so that the tiles flying into the bars are drawn above it.
  Bar cacheBar = MakeBar("CacheBar", &canvas, kCacheBarCentre);
  AddSlicedFrame(*cacheBar.backing, 100, "ui/well");
  auto* cachedTileBarView = cacheBar.row->gameObject().AddComponent<core_game::CachedTileBarView>();
  cachedTileBarView->cachedTileBar = cacheBar.row;
  cacheBar.row->gameObject().AddComponent<core_game::CacheBarScaler>()->barRectTransform = cacheBar.backing;
  container._cachedTileBarView = cachedTileBarView;

  // The level's skin, kept at its picture's own size: the frame does not follow the bar's width.
  auto* tileBarImage =
      Centred("TileBarImage", &canvas, kTileBarCentre, {1076, 170})->AddComponent<RawImage>();
  tileBarImage->raycastTarget = false;
  // Over the skin and under the tiles: the wells, as many as the bar can ever have slots.
  GameObject* wells = Centred("TileBarWells", &canvas, kTileBarCentre, {0, 0});
  std::vector<Ref<RectTransform>> slotWells;
  for (int i = 0; i < core_game::PowerUpHandler::kPlusOneTileBarSize; ++i) {
    GameObject* well = Centred("Well", wells, {0, 0}, kSlotWellSize);
    auto* image = well->AddComponent<Image>();
    image->sprite = World::Current().assets().Load<Sprite>("ui/well");
    image->type = ImageType::Sliced;
    image->raycastTarget = false;
    well->SetActive(false);
    slotWells.emplace_back(&well->transform());
  }
  Bar tileBar = MakeBar("TileBar", &canvas, kTileBarCentre);
  auto* tileBarView = tileBar.row->gameObject().AddComponent<core_game::TileBarView>();
  tileBarView->tileBar = tileBar.row;
  tileBarView->slotWells = std::move(slotWells);
  tileBar.row->gameObject().AddComponent<core_game::TileBarScaler>()->barRectTransform = tileBar.backing;
  container._tileBarView = tileBarView;

  container._visualEffectPlayer =
      Centred("VisualEffectPlayer", &canvas, {0, 0}, {0, 0})->AddComponent<foundation::VisualEffectPlayer>();
  // A core game opened directly (a developer's level start) has had no boot scene to bring the sound
  // player, and a tap waits for its click to start; a copy made here when the game has one goes again.
  if (!foundation::MainContainer::SoundPlayer() && World::Current().assets().HasTemplate("SoundPlayer"))
    Instantiate("SoundPlayer");

  // Last: it starts the level, which needs every view above.
  canvas.AddComponent<core_game::LevelController>();
  return {tileBarImage};
}

}  // namespace content
