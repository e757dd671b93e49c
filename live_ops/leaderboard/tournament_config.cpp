/*
 * Puts a rank's gift box on a score row, with its picture loaded from the world's assets.
 */
#include "live_ops/leaderboard/tournament_config.h"

#include "live_ops/leaderboard/leader_board_score_row.h"
#include "platform/engine/assets.h"
#include "platform/engine/world.h"

namespace live_ops {

void TournamentConfig::ApplyRankGiftBox(LeaderBoardScoreRow& row, int rank,
                                        std::vector<std::shared_ptr<engine::Sprite>>& textures) const {
  // With a limit of 10, rank 10 gets entry 4's box, while rank 11 leaves the row and `textures`
  // untouched.
  if (rank > maxRankOfBestPlayers) return;
  const TournamentRankDetail& detail = DetermineRankDetail(rank);
  auto texture = engine::World::Current().assets().Load<engine::Sprite>(detail.giftBoxId);
  row.SetGiftBox(detail.rewardPerRank, texture);
  textures.push_back(texture);
}

}  // namespace live_ops
