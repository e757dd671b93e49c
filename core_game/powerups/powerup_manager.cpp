/*
 * Carries out the take-back, hook and magnet effects on the current level's board and bars. The
 * magnet and the hook start the sound, report the use, then fetch the level services and choose
 * tiles from the tile state table, so the choice reflects the table after the waits. The hook also
 * remembers the tile it moved, which makes a following call wait for that flight. Missing services
 * or no suitable tile end a powerup early with false or 0.
 */
#include "core_game/powerups/powerup_manager.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core_game/board/level_view.h"
#include "core_game/board/tile_handler.h"
#include "core_game/cache_bar/cache_tile_manager.h"
#include "core_game/level_modes/level_analytics.h"
#include "core_game/level_modes/level_mode_steps.h"
#include "core_game/model/level_config.h"
#include "core_game/model/tile_data_model_repo.h"
#include "core_game/services/core_game_services.h"
#include "core_game/sound/sound_effects.h"
#include "core_game/tile_bar/tile_bar_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/utils/dotween_utils.h"
#include "foundation/utils/random.h"

namespace core_game {
namespace {

std::string Progress() {
  return std::to_string(level_mode_steps::Data().PlayerScore());
}

// Fetches the board anew for each key, so DoMagnetPowerUp holds no board pointer across an awaited
// tap. Null means no board or no tile view for the key.
TileHandler* View(const TileStateKey& key) {
  LevelView* board = CoreGameServices::LevelView().Get();
  return board ? board->FindTileHandler(key) : nullptr;
}

// The placed tile no other placed tile lies above: the first met of the highest layer above 0, or,
// when every placed tile is on layer 0, the last one met.
std::optional<TileStateKey> ChooseHookedTile(const TileStateTable& table) {
  std::optional<TileStateKey> chosen;
  std::optional<TileStateKey> lastPlaced;
  int highest = 0;
  for (const auto& entry : table) {
    if (entry.value.state != TileState::PlacedInGame) continue;
    lastPlaced = entry.key;
    // The strict comparison keeps the first tile met on a layer: placed tiles on layers 0, 2, 1, 2
    // give the second one. With layer 0 alone nothing exceeds highest, so chosen stays empty and
    // lastPlaced is used.
    if (entry.key.layer > highest) {
      highest = entry.key.layer;
      chosen = entry.key;
    }
  }
  return chosen ? chosen : lastPlaced;
}

// Uniform over the types still in play, not weighted by how many tiles each has left.
std::optional<TileType> RandomTypeInPlay(const TileStateTable& table) {
  std::vector<TileType> types;
  for (const auto& entry : table) {
    const TileState state = entry.value.state;
    // These are the two states DoMagnetPowerUp can tap; a type left in other states alone would
    // give it nothing to do.
    if (state != TileState::Cached && state != TileState::PlacedInGame) continue;
    if (std::find(types.begin(), types.end(), entry.value.type) == types.end())
      types.push_back(entry.value.type);
  }
  // Without a type there is no valid index to draw, so this test must come before the pick.
  if (types.empty()) return std::nullopt;
  return types[foundation::Random::Range(0, static_cast<int>(types.size()))];
}

}  // namespace

// Runs without suspending: the sound is not waited for, and the board is asked to park the tile
// before the call returns.
void PowerupManager::CacheLastTileFromBarPowerup(TileHandler& tile) {
  level_mode_steps::PlaySound(foundation::SoundType::PowerUpUse);
  SendLevelEvent("P_Reverse_Used_" + Progress());
  if (LevelView* board = CoreGameServices::LevelView().Get()) board->CacheTile(tile);
}

engine::Task<bool> PowerupManager::CacheTileFromGame() {
  // Holds the manager while the coroutine is suspended, because _cachedLastTileTransform is
  // written after the waits.
  auto keepAlive = weak_from_this().lock();
  if (_cachedLastTileTransform) {
    engine::Ref<engine::Object> previous = _cachedLastTileTransform.Get();
    co_await foundation::DotweenUtils::WaitForTweenCompletion(previous);
  }
  // Read before the sound is awaited, so the event carries the score from before that wait.
  const std::string progress = Progress();
  co_await SoundEffects::Play(foundation::SoundType::PowerUpUse);
  SendLevelEvent("P_Hook_Used_" + progress);

  auto repo = CoreGameServices::ActiveLevelTileDataModelRepo();
  auto cacheBar = CoreGameServices::CacheTileManager();
  LevelView* board = CoreGameServices::LevelView().Get();
  if (!repo || !cacheBar || !board) co_return false;
  const std::optional<TileStateKey> key = ChooseHookedTile(repo->TileStateCollection);
  if (!key) co_return false;
  TileHandler* view = board->FindTileHandler(*key);
  if (!view || cacheBar->IsCachedHandler(*view)) co_return false;
  if (!board->CacheTile(*view)) co_return false;
  // Set after a successful move, so the next call waits for a tile that was really sent to the
  // cache bar.
  _cachedLastTileTransform = &view->transform();
  co_return true;
}

engine::Task<int> PowerupManager::DoMagnetPowerUp() {
  const std::string progress = Progress();
  co_await SoundEffects::Play(foundation::SoundType::PowerUpUse);
  SendLevelEvent("P_Magnet_Used_" + progress);

  auto repo = CoreGameServices::ActiveLevelTileDataModelRepo();
  auto bar = CoreGameServices::TileBarManager();
  auto level = CoreGameServices::ActiveLevelConfig();
  if (!repo || !bar || !level) co_return 0;
  std::optional<TileType> target = bar->GetLastTileType();
  // The member count is 0 for an empty bar, which leaves a whole set to draw. With sets of 3, a
  // last group of 2 gives 1 and an empty bar gives 3.
  int remaining = level->TileMatchCount - bar->GetLastTileTypeMemberNumber();
  if (!target) target = RandomTypeInPlay(repo->TileStateCollection);
  if (!target || remaining <= 0) co_return 0;

  // Fixed once; each candidate's state is read only when it is reached, so a tile the player took
  // meanwhile is skipped.
  std::vector<TileStateKey> candidates;
  for (const auto& entry : repo->TileStateCollection)
    if (entry.value.type == *target) candidates.push_back(entry.key);

  int tapped = 0;
  const std::array<TileState, 2> passes{TileState::Cached, TileState::PlacedInGame};
  for (const TileState pass : passes) {
    for (const TileStateKey& key : candidates) {
      if (remaining <= 0) co_return tapped;
      if (!repo->TileStateCollection.Contains(key) || repo->TileStateCollection.At(key).state != pass)
        continue;
      TileHandler* view = View(key);
      // A key without a view does not use up remaining, so a later candidate can take its place.
      if (!view) continue;
      // The lose test is left to the tap that completes the set. With 3 remaining the flags are
      // false, false, true, so the bar is not judged while the set is still arriving.
      const bool checkForLose = remaining == 1;
      co_await view->CallForClick(true, checkForLose, true);
      --remaining;
      ++tapped;
    }
  }
  co_return tapped;
}

}  // namespace core_game
