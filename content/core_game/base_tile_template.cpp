#include "content/core_game/base_tile_template.h"

#include "core_game/board/level_view.h"
#include "core_game/board/tile_handler.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/world.h"

namespace content {
namespace {

using namespace engine;

// The drawn plate is 168 × 184 pixels; on the board a tile is two cells (2 × 59 units) wide.
constexpr float kTileScale = 118.0f / 168;
// The faces are drawn at 160 pixels and shown at their native size, so the face object scales them to
// the plate's face area.
constexpr float kFaceScale = 136 * kTileScale / 160;

RawImage* AddPicture(GameObject& parent, const char* name, const char* texture, Vec2 offset, Vec2 size,
                     bool raycastTarget = false) {
  auto* go = GameObject::Create(name, &parent);
  RectTransform& t = go->transform();
  t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
  t.anchoredPosition = offset;
  t.sizeDelta = size;
  auto* image = go->AddComponent<RawImage>();
  if (texture) image->texture = World::Current().assets().Load<Texture>(texture);
  image->raycastTarget = raycastTarget;
  return image;
}

void BuildBaseTile(GameObject& root) {
  root.transform().sizeDelta = {168 * kTileScale, 184 * kTileScale};
  auto* handler = root.AddComponent<core_game::TileHandler>();

  RawImage* shadow = AddPicture(root, "Shadow", core_game::TileHandler::kShadowTexture, {2, -5},
                                {200 * kTileScale, 216 * kTileScale});
  handler->tileShadowImage = shadow;
  handler->shadowCanvasGroup = shadow->gameObject().AddComponent<CanvasGroup>();
  // The plate alone catches the pointer, so a tap anywhere on the tile reaches the handler.
  handler->tileBackImage =
      AddPicture(root, "Back", "tile_back", {0, 0}, {168 * kTileScale, 184 * kTileScale}, true);
  RawImage* icon =
      AddPicture(root, "Icon", nullptr, {0, 8 * kTileScale}, {136 * kTileScale, 136 * kTileScale});
  icon->transform().localScale = {kFaceScale, kFaceScale, 1};
  handler->tileIconImage = icon;
  RawImage* cover = AddPicture(root, "Cover", nullptr, {0, 0}, {168 * kTileScale, 184 * kTileScale});
  cover->gameObject().SetActive(false);
  handler->coverImage = cover;
}

}  // namespace

void RegisterBaseTileTemplate(Assets& assets) {
  assets.RegisterTemplate(core_game::LevelView::kBaseTileKey, BuildBaseTile);
}

}  // namespace content
