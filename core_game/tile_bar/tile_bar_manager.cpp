/*
 * Keeps the tiles of the bar grouped by type and takes a set out once a group reaches the level's
 * match count. AddToTileBar leads to RearangeBarForNewTile, which files the tile and awaits
 * CheckForMatch; a full group goes on to DoMatch, which removes the set, spawns its effects and
 * asks for the win test. A lose test waits until no match is under way. These coroutines can
 * overlap on the same groups and counters, so sizes and tile handles are checked again after
 * waits.
 */
#include "core_game/tile_bar/tile_bar_manager.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "core_game/board/tile_handler.h"
#include "core_game/bonus/game_bonus_manager.h"
#include "core_game/level_flow/game_state_checker.h"
#include "core_game/model/game_config.h"
#include "core_game/model/level_config.h"
#include "core_game/model/tile_repo.h"
#include "core_game/services/core_game_services.h"
#include "core_game/sound/sound_effects.h"
#include "core_game/tile_bar/tile_bar_view.h"
#include "core_game/tiles/tile_manager.h"
#include "foundation/effects/visual_effect_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_type.h"
#include "foundation/utils/async_utils.h"
#include "foundation/utils/dotween_utils.h"
#include "foundation/utils/enum_utils.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"

namespace core_game {
namespace {

// Needs an active level config to be set.
int TileMatchCount() {
  return CoreGameServices::ActiveLevelConfig()->TileMatchCount;
}

// Counts a match as under way for as long as it lives, however it ends (finished, refused, failed or
// cancelled with the scene).
class MatchInProgress {
 public:
  explicit MatchInProgress(int& count) : _count(count) { ++_count; }
  ~MatchInProgress() { --_count; }
  MatchInProgress(const MatchInProgress&) = delete;
  MatchInProgress& operator=(const MatchInProgress&) = delete;

 private:
  // Refers to the manager's own counter, so the manager must outlive the guard. The coroutines
  // declare keepAlive before the guard, and locals are destroyed in reverse order.
  int& _count;
};

}  // namespace

engine::Task<> TileBarManager::AddToTileBar(engine::Ref<TileHandler> tile, bool hasToWaitForPreviousMove,
                                            bool checkForLose) {
  auto keepAlive = weak_from_this().lock();
  if (hasToWaitForPreviousMove && _lastTileTransform)
    co_await foundation::DotweenUtils::WaitForTweenCompletion(_lastTileTransform);
  // Resolved after the wait, since the tile may have been destroyed during the previous flight.
  TileHandler* view = tile.Get();
  if (!view) co_return;
  view->GoDisable();
  // Set before the next suspension, so a later call that waits for the previous move waits for
  // this tile.
  _lastTileTransform = &view->transform();
  view->ReScaleForBars();
  co_await RearangeBarForNewTile(tile, checkForLose);
}

engine::Task<> TileBarManager::RearangeBarForNewTile(engine::Ref<TileHandler> tile, bool checkForLose) {
  auto keepAlive = weak_from_this().lock();
  TileHandler* view = tile.Get();
  if (!view) co_return;
  if (TileBarView* bar = CoreGameServices::TileBarView().Get()) bar->AddToTileBar(view->transform());
  view->ReScaleForBars();
  const TileType type = view->GetTileType();
  // A known type joins its group in place: with A A B in the bar, a new A gives A A A B and B
  // moves from slot 2 to 3.
  if (_tileBarCollection.ContainsKey(type))
    _tileBarCollection.Item(type)->push_back(tile);
  else
    _tileBarCollection.Add(type, std::make_shared<Group>(Group{tile}));
  // Done before the match check, so the new tile heads for its slot while a match is still
  // pausing.
  SyncAllTilesWithNewLocation();

  // The whole match of this tile's group is awaited, so a tile that completes a set is matched before
  // its own lose test.
  if (_tileBarCollection.ContainsKey(type)) co_await CheckForMatch(_tileBarCollection.Item(type));
  if (!checkForLose) co_return;
  // Named first: g++ 12 destroys a lambda temporary of a co_await expression twice, and this one holds
  // a reference to the manager.
  std::function<bool()> noMatchUnderWay = [this, keepAlive] { return !IsMatching(); };
  co_await foundation::AsyncUtils::WaitUntil(std::move(noMatchUnderWay));
  if (auto checker = CoreGameServices::GameStateChecker()) checker->CheckForGameLose();
}

void TileBarManager::SyncAllTilesWithNewLocation() {
  TileBarView* bar = CoreGameServices::TileBarView().Get();
  if (!bar) return;
  // Advances for live tiles alone, so a destroyed one leaves no gap: live, destroyed, live take
  // slots 0 and 1.
  int slot = 0;
  for (const auto& ref : GetTilesInSlotOrder())
    if (TileHandler* tile = ref.Get()) bar->MoveIntoBar(tile->transform(), slot++);
}

engine::Task<> TileBarManager::CheckForMatch(std::shared_ptr<Group> group) {
  auto keepAlive = weak_from_this().lock();
  if (static_cast<int>(group->size()) < TileMatchCount()) {
    // A placement that completes no set breaks the combo.
    foundation::PrefManager::SaveInt(kTileComboNumKey, 0);
    co_return;
  }
  // Under way from the moment the set is complete: the wait for the sound's start must not let another
  // move's lose test count tiles that are about to go.
  MatchInProgress underWay(_matchesInProgress);
  // Sets completed by consecutive placements give 1, 2, 3 and then stay at 3. The lower bound
  // turns a negative stored value into 1.
  const int combo = std::clamp(foundation::PrefManager::LoadInt(kTileComboNumKey, 0) + 1, 1, 3);
  foundation::PrefManager::SaveInt(kTileComboNumKey, combo);
  // Found by name, so combo 2 looks for TileBarCombo2. If there is no such sound, the match goes
  // on silently.
  const auto sound =
      foundation::EnumUtils<foundation::SoundType>::Parse("TileBarCombo" + std::to_string(combo));
  // Only the start of the sound is awaited; it plays on through the match.
  if (sound) co_await SoundEffects::Play(*sound);
  co_await DoMatch(group);
}

engine::Task<> TileBarManager::DoMatch(std::shared_ptr<Group> group) {
  auto keepAlive = weak_from_this().lock();
  // Nested inside the guard of CheckForMatch, so one match counts as 2 here; the count returns to
  // 0 when both guards are gone.
  MatchInProgress underWay(_matchesInProgress);
  const int setSize = TileMatchCount();
  // The group may have been emptied by an overlapping match while the sound was starting.
  const TileHandler* first = group->empty() ? nullptr : group->front().Get();
  if (!first) co_return;
  const TileType type = first->GetTileType();
  const TileReactionType reaction = CoreGameServices::TileRepo()->GetReactionType(type);

  co_await foundation::AsyncUtils::WaitForSecondsAsync(kMatchPauseSeconds);
  // A tile of this type that landed during the pause started a second match of the same group; the
  // first one took the set, and this one finds too few tiles unless the group has refilled.
  if (static_cast<int>(group->size()) < setSize) co_return;

  // Takes the oldest setSize tiles, from back to front, so erasing one does not shift those still
  // to be taken. The handle is copied before its element is erased.
  for (int i = setSize - 1; i >= 0; --i) {
    engine::Ref<TileHandler> tile = (*group)[i];
    group->erase(group->begin() + i);
    if (group->empty()) RemoveGroup(type, group);
    ++_departures;
    TileHandler* view = tile.Get();
    if (!view) continue;
    // The state changes before the effect is spawned, so the win test below does not have to wait
    // for the tile to vanish.
    SetAsMatched(*view);
    // Spawned rather than awaited, so the tiles of a set vanish together and the bar can close up
    // meanwhile.
    engine::Spawn(&view->gameObject(), DoMatchTileEffect(reaction, tile));
  }
  // The bonus is given once for the set, not per tile. Its start point is offset from the bar: a
  // bar at (540, 300) gives (340, 550, 0).
  if (reaction == TileReactionType::Coin) {
    auto bonus = CoreGameServices::GameBonusManager();
    TileBarView* bar = CoreGameServices::TileBarView().Get();
    if (bonus && bar && bar->GetTileBarRect()) {
      const engine::Vec2 at = bar->GetTileBarRect()->position();
      bonus->CacheBonus(BonusType::Coin, CoreGameServices::GameConfig()->CoinWorth,
                        {at.x - 200, at.y + 250, 0});
    }
  }
  // Closes the gap: after A A A leaves A A A B, B moves from slot 3 to slot 0.
  SyncAllTilesWithNewLocation();
  if (auto checker = CoreGameServices::GameStateChecker()) checker->CheckForWinGame();
}

engine::Task<> TileBarManager::DoMatchTileEffect(TileReactionType reaction, engine::Ref<TileHandler> tile) {
  // The known reactions share one effect; the switch is there to reject any other value before the
  // effect starts.
  switch (reaction) {
    case TileReactionType::Normal:
    case TileReactionType::Coin:
    case TileReactionType::LuckyPLant:
      break;
    default:
      throw std::out_of_range("reactionType " + std::to_string(static_cast<int>(reaction)) +
                              " is not a TileReactionType");
  }
  co_await PlayBaseTileDestroy(tile);
  TileHandler* view = tile.Get();
  // Looked up again after each wait, because the tile can be destroyed while the puff or the
  // shrink runs.
  if (!view) co_return;
  co_await engine::AwaitCompletion(engine::DOScale(&view->transform(), 0.0f, kVanishSeconds));
  if (TileHandler* still = tile.Get()) still->DestroySelf();
}

engine::Task<> TileBarManager::PlayBaseTileDestroy(engine::Ref<TileHandler> tile) {
  std::shared_ptr<foundation::VisualEffectManager> effects =
      foundation::FoundationServices::VisualEffectManager();
  TileBarView* bar = CoreGameServices::TileBarView().Get();
  TileHandler* view = tile.Get();
  if (!effects || !bar || !view) co_return;
  const engine::Vec2 local = view->transform().localPosition();
  const engine::Vec3 position{local.x, local.y, -9};
  const engine::Vec2 area{200, 250};
  engine::Ref<engine::RectTransform> target = bar->GetTileBarRect();
  try {
    co_await effects->Play(foundation::VisualEffectName::MagicPoof, target, position, area, true, false);
  } catch (const std::exception& e) {
    // The puff only decorates the match; the tile vanishes without it.
    engine::Debug::LogWarning(std::string("MagicPoof not shown: ") + e.what());
  }
}

void TileBarManager::SetAsMatched(const TileHandler& tile) {
  // The grid position and layer together form the key of the tile's state, so both must still be
  // those it was stored under.
  CoreGameServices::TileManager()->ChangeTileStateInActiveRepo(
      {tile.GetTileGridPosition(), tile.GetTileLayerNumber()}, TileState::Matched);
}

void TileBarManager::RemoveGroup(TileType type, const std::shared_ptr<Group>& group) {
  // Compares the group itself, not just the type: once an emptied group is removed, a new tile of
  // that type starts another group, which a late match holding the old one must not remove.
  if (_tileBarCollection.ContainsKey(type) && _tileBarCollection.Item(type) == group)
    _tileBarCollection.Remove(type);
}

void TileBarManager::CheckForEmptyType() {
  // Collected first, because removing entries during the loop would disturb the iteration.
  std::vector<TileType> empty;
  for (const auto& [type, group] : _tileBarCollection)
    if (group->empty()) empty.push_back(type);
  for (TileType type : empty) _tileBarCollection.Remove(type);
}

int TileBarManager::GetTileBarMemberCount() const {
  int count = 0;
  for (const auto& [type, group] : _tileBarCollection) count += static_cast<int>(group->size());
  return count;
}

std::optional<TileType> TileBarManager::GetLastTileType() const {
  if (_tileBarCollection.Count() == 0) return std::nullopt;
  // The last group is not necessarily that of the newest tile: adding A to A A B still leaves B
  // last.
  return _tileBarCollection.Keys().back();
}

int TileBarManager::GetLastTileTypeMemberNumber() const {
  // Zero goes with the empty result of GetLastTileType, so DoMagnetPowerUp can subtract it without
  // a separate test.
  if (_tileBarCollection.Count() == 0) return 0;
  return static_cast<int>(_tileBarCollection.Item(_tileBarCollection.Keys().back())->size());
}

// The tile taken holds the last slot, so the others keep theirs and no new sync is needed.
engine::Ref<TileHandler> TileBarManager::RemoveLastTileOutOfBar() {
  if (_tileBarCollection.Count() == 0) return nullptr;
  Group& last = *_tileBarCollection.Item(_tileBarCollection.Keys().back());
  if (last.empty()) return nullptr;
  engine::Ref<TileHandler> tile = last.back();
  last.pop_back();
  // Drops the group if this was its last tile, so that the last key does not lead to an empty
  // group. The reference last may dangle afterwards; the tile was copied out before.
  CheckForEmptyType();
  ++_departures;
  return tile;
}

// Group order, then arrival order within a group, decides the slot: A with two tiles and B with
// one give slots 0, 1 and 2. The result is a copy, so later changes to the groups do not affect a
// caller's loop.
std::vector<engine::Ref<TileHandler>> TileBarManager::GetTilesInSlotOrder() const {
  std::vector<engine::Ref<TileHandler>> tiles;
  for (const auto& [type, group] : _tileBarCollection)
    tiles.insert(tiles.end(), group->begin(), group->end());
  return tiles;
}

}  // namespace core_game
