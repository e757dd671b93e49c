#pragma once
#include <memory>
#include <optional>
#include <string>

#include "online/leaderboard/leaderboard_config.h"
#include "online/leaderboard/nakama_leaderboard.h"
#include "platform/engine/task.h"
#include "platform/nakama/api_types.h"
#include "platform/nakama/nakama_client.h"
#include "platform/nakama/session.h"

namespace online {

class NakamaManager;

// The game's access to the server leaderboards (the all-time one and the seasonal event's). A board the
// server does not know yet is created on the way, seeded with the player's zero record, and the
// operation goes on; at most one creation per call. It keeps no state: every operation asks the gateway
// for the client and session, and without a session (an unreachable server) the operation fails.
class NakamaLeaderboardManager {
 public:
  explicit NakamaLeaderboardManager(NakamaManager& gateway);

  // At most `leaderboardCount` records in the board's rank order. Errors other than the server's
  // refusal of the first listing (and any error of the listing after a creation) fail the task.
  engine::Task<platform::nakama::ApiLeaderboardRecordList> GetLeaderboardRecords(LeaderboardConfig config);
  // Replaces the player's record (operator SET); none for `metadata` writes the record without any. A
  // failed write is logged and never reaches the caller.
  engine::Task<> WriteInLeaderboard(LeaderboardConfig config, int score, int subScore,
                                    std::optional<std::string> metadata);
  // Runs the server's creation procedure with the configured parameters, then seeds the player's record
  // with 0 and 0. Failures after the session is obtained are logged, not passed on.
  engine::Task<> CreateLeaderboard(LeaderboardConfig config);

  // Not used by the game.
  // The player's own record, or none.
  engine::Task<std::optional<platform::nakama::ApiLeaderboardRecord>> GetMyLeaderboardRecord(
      LeaderboardConfig config);
  engine::Task<> DeleteUserDataFromLeaderboard(LeaderboardConfig config);
  engine::Task<> DeleteLeaderboard(std::string leaderboardId);
  engine::Task<std::string> FindSuitableLeaderboard(NakamaLeaderboard leaderboard);

 private:
  struct Connection {
    std::shared_ptr<platform::nakama::NakamaClient> client;
    std::shared_ptr<platform::nakama::Session> session;
  };
  engine::Task<Connection> Connect();
  // Logs the write's failure; answers whether the record was written.
  engine::Task<bool> WriteRecord(Connection connection, std::string leaderboardId, int score, int subScore,
                                 std::optional<std::string> metadata);
  static void LogNotFound(const std::string& leaderboardId);

  NakamaManager& _gateway;
};

}  // namespace online
