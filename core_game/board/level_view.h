#pragma once
#include <map>
#include <memory>

#include "core_game/model/tile_state_table.h"
#include "core_game/tiles/i_tile_view_listener.h"
#include "platform/engine/game_object.h"

namespace core_game {

class TileHandler;
class TileManager;

// The board on screen: one canvas per level layer under `mainCanvas` (later layers drawn above), the
// reserve under which new tile views are made, and the rule that turns a cell into a position on its
// layer. It is also the tile manager's window onto the views: it passes the cover pass and the use and
// parking of tiles on to the tile views.
class LevelView : public engine::Component, public ITileViewListener {
 public:
  static constexpr const char* kBaseTileKey = "Base-Tile";

  engine::Ref<engine::RectTransform> mainCanvas;
  engine::Ref<engine::RectTransform> reservedTransform;

  // Loads the tile template unless it is loaded already.
  void InitBaseTile();
  // The canvas of the next layer.
  engine::RectTransform& AddLayer();
  // One tile view, which takes the next waiting cell at once.
  engine::GameObject* AddReserveTile();
  // Puts a view on its layer at its cell (its world place is not kept).
  void MoveTileToPlace(engine::RectTransform& tile, const TileStateKey& key);
  // The board's size in layer units.
  int GetGameWidth() const;
  int GetGameHeight() const;
  // The canvas of a layer, or null.
  engine::RectTransform* GetLayer(int layer) const;
  int LayerCount() const { return _currentLayer; }
  // Parks a tile of the board or of the tile bar in the cache bar: the tile manager's parking, then the
  // first free slot of the cache bar. Returns false, changing nothing, for a tile that cannot be
  // parked (already parked, matched, or not placed yet).
  bool CacheTile(TileHandler& tile);
  // The view of a tile, or null once it is gone.
  TileHandler* FindTileHandler(const TileStateKey& key) const;

  void SetTileInteractable(const TileGridPosition& position, int layer, bool interactable) override;
  void OnTileUsing(const TileStateKey& key, TileState from) override;
  void OnTileCaching(const TileStateKey& key, TileState from) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The manager of this scene's level hears the board; a manager of an earlier scene is let go.
  void ListenToTileManager();

  const engine::TemplateFn* _baseTile = nullptr;
  std::map<int, engine::Ref<engine::RectTransform>> _layers;
  int _currentLayer = 0;
  std::weak_ptr<TileManager> _tileManager;
};

}  // namespace core_game
