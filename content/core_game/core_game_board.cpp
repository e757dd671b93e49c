#include "content/core_game/core_game_board.h"

#include "core_game/board/level_view.h"
#include "core_game/level_flow/level_controller.h"
#include "foundation/containers/core_game_container.h"

namespace content {
namespace {

using namespace engine;

// Positions from the centre of the 1080 × 1920 frame: the board centred across, in the middle of the
// space the bars below it leave.
constexpr Vec2 kBoardCentre{0, 180};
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

}  // namespace

void BuildCoreGameBoard(GameObject& canvas, foundation::CoreGameContainer& container) {
  GameObject* board = Centred("Board", &canvas, kBoardCentre, kBoardSize);
  auto* levelView = board->AddComponent<core_game::LevelView>();
  levelView->mainCanvas = &Centred("Layers", board, {0, 0}, kBoardSize)->transform();
  // New tile views are made here and move onto their layer at once.
  levelView->reservedTransform = &Centred("Reserve", board, {0, 0}, {0, 0})->transform();
  container._levelView = levelView;

  // Last: it starts the level, which needs every view above.
  canvas.AddComponent<core_game::LevelController>();
}

}  // namespace content
