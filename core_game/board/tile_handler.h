#pragma once
#include "core_game/model/tile_grid_position.h"
#include "core_game/model/tile_type.h"
#include "foundation/utils/notification.h"
#include "platform/engine/event_handlers.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/raw_image.h"

namespace core_game {

// The view of one tile: its picture, tint and lucky-plant cover, the press feedback, and the tap that
// sends the tile to the bar. It takes its cell from the tile manager as soon as it is created.
class TileHandler : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerEnterHandler,
                    public engine::IPointerExitHandler {
 public:
  // The scale of a tile in the tile bar and the cache bar.
  static constexpr engine::Vec3 tileScaleOnTileBar{0.95f, 0.95f, 0.95f};
  // Quarters of the lucky-plant cover a new lucky-plant tile shows.
  static constexpr int kLuckyPlantQuarters = 4;
  static constexpr const char* kLuckyPlantCoverTexture = "gold_cover";
  static constexpr const char* kShadowTexture = "tile_shadow";

  engine::Ref<engine::RawImage> tileIconImage;
  engine::Ref<engine::RawImage> tileBackImage;
  engine::Ref<engine::RawImage> tileShadowImage;
  engine::Ref<engine::RawImage> coverImage;
  engine::Ref<engine::CanvasGroup> shadowCanvasGroup;

  // Takes the cell, layer and type: shows the type's picture, starts the level's intro on this view
  // and, for a lucky-plant type, puts the cover on. Throws std::out_of_range when the type's picture
  // was not loaded for the level.
  void InitForGameStart(const TileGridPosition& position, int layer, TileType type);
  // Tappable, all white.
  void GoActive();
  // Covered: untappable and grey.
  void GoDeactive();
  // Untappable; picture and cover white, shadow and plate as they were.
  void GoDisable();
  void ReScaleForGame();
  void ReScaleForBars();
  // The tile is leaving the board (used or parked): a cover still showing earns its lucky-plant point.
  void CheckForLuckyPlant();
  void DestroySelf();

  // Plays the click and sends the tile to the bar; done when it has landed and any match and lose test
  // of the move are over. A tile that is already on its way, or no longer on the board or in the cache
  // bar, is left alone: a tile is used at most once.
  engine::Task<> CallForClick(bool hasToWaitForPreviousMove, bool checkForGameLose, bool isSneakyCall);

  const TileGridPosition& GetTileGridPosition() const { return _tileGridPosition; }
  TileType GetTileType() const { return _tileType; }
  int GetTileLayerNumber() const { return _tileLayerNumber; }
  bool GetTileActiveness() const { return _isIntractable; }
  bool IsInitiated() const { return _isInitiated; }
  // Quarters of the lucky-plant cover still showing (0: none).
  int LuckyPlantState() const { return _luckyPlantState; }
  void HideShadow();
  void ShowShadow();

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

 protected:
  void Awake() override;

 private:
  void SetUpLuckyPlant();
  void UpdateLuckyPlant();
  void ShowCoverQuarters(int quarters);
  void HideCover();
  void Tint(engine::Color color, bool shadowAndBack);
  // A press still held when the tile stops being tappable is dropped, so the tile does not stay grown.
  void DropPress();

  engine::Vec3 _cachedScale{1, 1, 1};
  TileType _tileType = TileType::Lotus;
  TileGridPosition _tileGridPosition;
  int _tileLayerNumber = 0;
  bool _isInitiated = false;
  bool _isIntractable = false;
  bool _isTouched = false;
  bool _isInTileArea = false;
  // From the tap until the tile manager has taken the tile: a second tap or a magnet draw in between
  // must not use it again.
  bool _isBeingUsed = false;
  int _luckyPlantState = 0;
  float _lastLocalScale = 1;
  engine::Tween _pressTween;
  foundation::Subscription _onUseTile;
};

}  // namespace core_game
