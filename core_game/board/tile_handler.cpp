/*
 * Runs one tile view from claiming its cell to its move into the tile bar. On waking it takes a
 * cell and type from the tile manager, registers itself in the level's repository and starts its
 * intro. Pointer events grow and restore the tile, and a release over it spawns CallForClick,
 * which claims the tile, plays the sound, asks the manager to use it and hands it to the tile bar.
 * The active, deactive and disabled modes set tint and tappability, and a lucky plant cover loses
 * quarters as other tiles are used.
 */
#include "core_game/board/tile_handler.h"

#include "core_game/animation/i_level_init_animator.h"
#include "core_game/board/level_view.h"
#include "core_game/bonus/game_bonus_manager.h"
#include "core_game/model/level_config.h"
#include "core_game/model/tile_data_model_repo.h"
#include "core_game/model/tile_repo.h"
#include "core_game/services/core_game_services.h"
#include "core_game/sound/sound_effects.h"
#include "core_game/tile_bar/tile_bar_manager.h"
#include "core_game/tiles/tile_manager.h"
#include "foundation/utils/ui_utilities.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace core_game {
namespace {

constexpr engine::Color kCoveredTint{0.5f, 0.5f, 0.5f, 1};
constexpr float kPressGrowth = 0.07f;
constexpr float kPressSeconds = 0.1f;

void SetColor(const engine::Ref<engine::RawImage>& image, engine::Color color) {
  if (engine::RawImage* i = image.Get()) i->color = color;
}

}  // namespace

void TileHandler::Awake() {
  if (auto tileManager = CoreGameServices::TileManager()) {
    tileManager->AssignTile([this](const TileStateKey& key, TileType type) {
      if (LevelView* levelView = CoreGameServices::LevelView().Get())
        levelView->MoveTileToPlace(transform(), key);
      // From here the board can find this view by its key, which is how cover, use and parking
      // events reach it.
      CoreGameServices::ActiveLevelTileDataModelRepo()->TileHandlerCollection[key] = this;
      InitForGameStart(key.position, key.layer, type);
    });
  }
  // Keeps the scale without zoom, so ReScaleForGame can run again without multiplying the zoom in
  // twice.
  _cachedScale = transform().localScale;
  ReScaleForGame();
}

void TileHandler::InitForGameStart(const TileGridPosition& position, int layer, TileType type) {
  _tileGridPosition = position;
  _tileLayerNumber = layer;
  _tileType = type;
  // Throws if the level has no sprite for this type, before any image is changed.
  const auto& sprite = CoreGameServices::ActiveLevelTileDataModelRepo()->TileSpriteCollection.at(type);
  if (engine::RawImage* icon = tileIconImage.Get()) {
    icon->texture = sprite->texture;
    icon->uvRect = {0, 0, 1, 1};
    icon->SetNativeSize();
  }
  if (auto animator = CoreGameServices::LevelInitAnimator()) {
    // The intro runs beside play; the tile dies with its view.
    engine::Spawn(this, animator->Execute(&transform(), position.x, position.y, layer));
  }
  auto tileRepo = CoreGameServices::TileRepo();
  if (tileRepo && tileRepo->GetReactionType(type) == TileReactionType::LuckyPLant) SetUpLuckyPlant();
  _isInitiated = true;
}

void TileHandler::Tint(engine::Color color, bool shadowAndBack) {
  SetColor(tileIconImage, color);
  SetColor(coverImage, color);
  // Disabling leaves the shadow and back at their current tint; the other two modes colour all
  // four images.
  if (!shadowAndBack) return;
  SetColor(tileShadowImage, color);
  SetColor(tileBackImage, color);
}

void TileHandler::GoActive() {
  _isIntractable = true;
  Tint(engine::Color::White(), true);
}

void TileHandler::GoDeactive() {
  _isIntractable = false;
  // A tile covered in mid-press would otherwise stay enlarged, since the release handler ignores
  // tiles that are not tappable.
  DropPress();
  Tint(kCoveredTint, true);
}

void TileHandler::GoDisable() {
  _isIntractable = false;
  DropPress();
  Tint(engine::Color::White(), false);
}

void TileHandler::DropPress() {
  // Without a press the saved scale is stale, and restoring it could undo a scale set for the
  // bars.
  if (!_isTouched) return;
  _isTouched = false;
  _pressTween.Kill();
  transform().localScale = {_lastLocalScale, _lastLocalScale, _lastLocalScale};
}

void TileHandler::ReScaleForGame() {
  float zoom = 1;
  if (auto level = CoreGameServices::ActiveLevelConfig()) zoom = level->levelZoomSize;
  transform().localScale = _cachedScale * zoom;
}

void TileHandler::ReScaleForBars() {
  transform().localScale = tileScaleOnTileBar;
}

void TileHandler::SetUpLuckyPlant() {
  // The subscription captures this view, so DestroySelf cancels it before destroying the object.
  if (auto tileManager = CoreGameServices::TileManager())
    _onUseTile = tileManager->OnUseTile.Subscribe([this] { UpdateLuckyPlant(); });
  _luckyPlantState = kLuckyPlantQuarters;
  ShowCoverQuarters(_luckyPlantState);
}

void TileHandler::ShowCoverQuarters(int quarters) {
  auto texture = engine::World::Current().assets().Load<engine::Texture>(kLuckyPlantCoverTexture);
  auto sprite = foundation::UIUtilities::CreateCompositeSprite(*texture, 2, 2, quarters);
  if (engine::RawImage* cover = coverImage.Get()) {
    cover->texture = sprite->texture;
    cover->gameObject().SetActive(true);
  }
}

void TileHandler::HideCover() {
  if (engine::RawImage* cover = coverImage.Get()) cover->gameObject().SetActive(false);
}

void TileHandler::UpdateLuckyPlant() {
  // Only uses of other tiles made while this one lies free count; a covered tile, or this one on its
  // way to the bar, keeps its cover as it is.
  if (!_isIntractable || _luckyPlantState <= 0) return;
  // With two quarters left, one counted use redraws the cover with one, and the next hides it.
  --_luckyPlantState;
  if (_luckyPlantState <= 0)
    HideCover();
  else
    ShowCoverQuarters(_luckyPlantState);
}

void TileHandler::CheckForLuckyPlant() {
  // A cover already worn down to zero, or a tile that never had one, earns no bonus.
  if (_luckyPlantState < 1) return;
  if (engine::RawImage* shadow = tileShadowImage.Get())
    shadow->texture = engine::World::Current().assets().Load<engine::Texture>(kShadowTexture);
  HideCover();
  if (auto bonus = CoreGameServices::GameBonusManager()) {
    engine::Vec2 world = transform().position();
    bonus->CacheBonus(BonusType::LuckyPlant, 1, {world.x, world.y, 0});
  }
  // Cleared so the bonus is given once: a tile parked first and used later passes through here
  // twice.
  _luckyPlantState = 0;
}

void TileHandler::DestroySelf() {
  _onUseTile.Unsubscribe();
  engine::Destroy(&gameObject());
}

void TileHandler::HideShadow() {
  if (engine::CanvasGroup* group = shadowCanvasGroup.Get()) group->alpha = 0;
}

void TileHandler::ShowShadow() {
  if (engine::CanvasGroup* group = shadowCanvasGroup.Get()) group->alpha = 1;
}

engine::Task<> TileHandler::CallForClick(bool hasToWaitForPreviousMove, bool checkForGameLose,
                                         bool isSneakyCall) {
  // The view can be destroyed during either wait, so this reference is tested before members are
  // touched again. The key is copied into a local for the same reason.
  engine::Ref<TileHandler> self(this);
  auto tileManager = CoreGameServices::TileManager();
  auto repo = CoreGameServices::ActiveLevelTileDataModelRepo();
  if (_isBeingUsed || !_isInitiated || !tileManager || !repo) co_return;
  const TileStateKey key{_tileGridPosition, _tileLayerNumber};
  const TileState state = repo->TileStateCollection.At(key).state;
  if (state != TileState::PlacedInGame && state != TileState::Cached) co_return;

  // Claimed before the first wait, so a quick second tap (or the magnet reaching this tile) in the
  // meantime finds it taken.
  _isBeingUsed = true;
  // GoActive whitens all four images, which GoDisable alone would not do; GoDisable then blocks
  // taps while keeping the bright look.
  GoActive();
  GoDisable();
  co_await SoundEffects::Play(foundation::SoundType::TileClick);
  if (!self) co_return;
  // The claim only covers the wait for the sound. From here the manager's answer decides whether
  // the move goes on.
  _isBeingUsed = false;
  if (!tileManager->UseTile(key, isSneakyCall).accepted) co_return;

  std::shared_ptr<TileBarManager> tileBarManager = CoreGameServices::TileBarManager();
  if (tileBarManager) co_await tileBarManager->AddToTileBar(self, hasToWaitForPreviousMove, checkForGameLose);
  // A take-back may have parked the tile while this move was still waiting on a match or its lose
  // test; a parked tile must stay tappable.
  auto current = CoreGameServices::ActiveLevelTileDataModelRepo();
  // The repository is fetched anew after the wait, and Contains guards At in case the key is no
  // longer there.
  const bool parked = current && current->TileStateCollection.Contains(key) &&
                      current->TileStateCollection.At(key).state == TileState::Cached;
  if (self && !parked) self->GoDisable();
}

void TileHandler::OnPointerDown(engine::PointerEventData&) {
  // Ignoring a second press keeps the enlarged scale from being saved as the resting one.
  if (!_isIntractable || !_isInitiated || _isTouched) return;
  _isTouched = true;
  // Only x is read and later written to all three axes, so the tile is taken to be uniformly
  // scaled. The growth is added, not multiplied: 1 becomes 1.07 and 0.5 becomes 0.57.
  _lastLocalScale = transform().localScale.x;
  const float grown = _lastLocalScale + kPressGrowth;
  _pressTween = engine::DOScale(&transform(), engine::Vec3{grown, grown, grown}, kPressSeconds);
  _pressTween.SetEase(engine::Ease::Linear);
}

void TileHandler::OnPointerUp(engine::PointerEventData&) {
  if (!_isIntractable || !_isInitiated || !_isTouched) return;
  _isTouched = false;
  // The tween is stopped before the scale is restored, or it would go on growing the tile.
  _pressTween.Kill();
  transform().localScale = {_lastLocalScale, _lastLocalScale, _lastLocalScale};
  // Sliding off before letting go cancels the tap, though the scale has already been restored.
  if (!_isInTileArea) return;
  // The move belongs to the board, not to this view: a matched view is destroyed before its move's
  // lose test has run, while the move must still end with the scene.
  engine::Object* owner = nullptr;
  if (LevelView* levelView = CoreGameServices::LevelView().Get()) owner = &levelView->gameObject();
  engine::Spawn(owner, CallForClick(false, true, false));
}

void TileHandler::OnPointerEnter(engine::PointerEventData&) {
  _isInTileArea = true;
}

void TileHandler::OnPointerExit(engine::PointerEventData&) {
  _isInTileArea = false;
}

}  // namespace core_game
