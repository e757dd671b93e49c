#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "core_game/model/tile_reaction_type.h"
#include "core_game/model/tile_type.h"
#include "foundation/utils/ordered_dictionary.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace core_game {

class TileHandler;

// The tile bar's contents and its matching. Tiles of one type gather in one group; groups keep the
// order in which they were made, tiles the order in which they came, and a tile's slot is its place
// when the groups are read in order. A group that reaches TileMatchCount tiles is matched after a
// short pause; after each landing whose move asks for it, the lose test runs once no match is under
// way, and after each match the win test runs.
class TileBarManager : public std::enable_shared_from_this<TileBarManager> {
 public:
  using Group = std::vector<engine::Ref<TileHandler>>;

  // The combo of the latest matching moves (0 to 3); it outlives the level and the run.
  static constexpr const char* kTileComboNumKey = "TileComboNum";
  static constexpr float kMatchPauseSeconds = 0.37f;
  static constexpr float kVanishSeconds = 0.2f;

  TileBarManager() = default;
  TileBarManager(const TileBarManager&) = delete;
  TileBarManager& operator=(const TileBarManager&) = delete;

  // Done once the tile has landed and any match and lose test of this move are over.
  engine::Task<> AddToTileBar(engine::Ref<TileHandler> tile, bool hasToWaitForPreviousMove,
                              bool checkForLose);
  int GetTileBarMemberCount() const;
  // The type of the group made last; none when the bar is empty.
  std::optional<TileType> GetLastTileType() const;
  // The size of the group made last; 0 when the bar is empty.
  int GetLastTileTypeMemberNumber() const;
  // Takes the last tile of the group made last out of the bar (the caller parks it); the other tiles
  // keep their slots. None when the bar is empty.
  engine::Ref<TileHandler> RemoveLastTileOutOfBar();

  // Whether a match is under way. Several can be (taps overlap), and the lose test waits for all of
  // them: a tile about to vanish must not count towards a full bar.
  bool IsMatching() const { return _matchesInProgress > 0; }
  // Tiles that have left the bar so far, matched or taken out: a bar that filled again after one left
  // is a new fill.
  int GetDepartureCount() const { return _departures; }
  // The tiles in slot order.
  std::vector<engine::Ref<TileHandler>> GetTilesInSlotOrder() const;

 private:
  engine::Task<> RearangeBarForNewTile(engine::Ref<TileHandler> tile, bool checkForLose);
  void SyncAllTilesWithNewLocation();
  engine::Task<> CheckForMatch(std::shared_ptr<Group> group);
  engine::Task<> DoMatch(std::shared_ptr<Group> group);
  static engine::Task<> DoMatchTileEffect(TileReactionType reaction, engine::Ref<TileHandler> tile);
  static engine::Task<> PlayBaseTileDestroy(engine::Ref<TileHandler> tile);
  static void SetAsMatched(const TileHandler& tile);
  void CheckForEmptyType();
  // Drops `group` from the bar when it is the bar's group of its type.
  void RemoveGroup(TileType type, const std::shared_ptr<Group>& group);

  foundation::OrderedDictionary<TileType, std::shared_ptr<Group>> _tileBarCollection;
  engine::Ref<engine::RectTransform> _lastTileTransform;
  int _matchesInProgress = 0;
  int _departures = 0;
};

}  // namespace core_game
