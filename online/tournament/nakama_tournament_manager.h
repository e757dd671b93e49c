#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "online/leaderboard/leaderboard_config.h"
#include "online/update/game_version_detail.h"
#include "platform/engine/task.h"
#include "platform/nakama/api_types.h"
#include "platform/nakama/nakama_client.h"
#include "platform/nakama/session.h"

namespace online {

class NakamaManager;

// The game's access to the weekly server tournament (the configuration's `leaderboardId`): joining and
// submitting through the game's procedures, listing the records, and the time of the next reset.
class NakamaTournamentManager {
 public:
  using Client = platform::nakama::NakamaClient;
  using Session = platform::nakama::Session;

  explicit NakamaTournamentManager(NakamaManager& gateway);

  // Joins and writes the player's score with metadata made from the profile. Never fails to its caller:
  // every failure is logged.
  engine::Task<> SubmitTournamentScore(int score, LeaderboardConfig leaderboardConfig);
  // Writes through the procedure "write_tournament_record"; none or an empty text sends the player's
  // profile as metadata. The procedure's failures are logged; only a missing session (or profile) fails
  // the task.
  engine::Task<> WriteInTournamentRecordsRPC(LeaderboardConfig leaderboardConfig, int score,
                                             std::optional<std::string> metadataJson);
  // None when the server refuses the listing; other errors fail the task.
  engine::Task<std::optional<platform::nakama::ApiTournamentRecordList>> GetTournamentRecords(
      LeaderboardConfig leaderboardConfig);
  // The next reset on the server clock (100-ns ticks since 0001-01-01 UTC), so callers compare it with
  // that clock directly; none when the tournament is not among the first 100 of categories 0 to 10.
  engine::Task<std::optional<int64_t>> GetTournamentResetTime(LeaderboardConfig config);

  // Not used by the game.
  engine::Task<> CreateTournament();
  engine::Task<> JoinTournamentRPC(std::shared_ptr<Session> session, std::shared_ptr<Client> client,
                                   LeaderboardConfig leaderboardConfig, int score,
                                   std::optional<std::string> metadataJson);
  engine::Task<> WriteInTournamentRecords(LeaderboardConfig leaderboardConfig, int score,
                                          std::string metadata);
  // The end of the current active period, on the server clock as the reset time is.
  engine::Task<std::optional<int64_t>> GetTournamentEndActiveTime(std::string tournamentId);

  // Nakama's times are Unix seconds; the game's server clock counts ticks from 0001-01-01.
  static int64_t ToServerClockTicks(int64_t unixSeconds);

 private:
  struct Connection {
    std::shared_ptr<Client> client;
    std::shared_ptr<Session> session;
  };
  engine::Task<Connection> Connect();
  // The procedure's request, with the build number only for the write.
  std::string BuildRequest(const Session& session, const LeaderboardConfig& config, int score,
                           const std::optional<std::string>& metadataJson, bool withGameVersion);
  // Answers whether the record was written. The procedure's failures are logged; a missing session or
  // profile fails the task.
  engine::Task<bool> WriteThroughProcedure(LeaderboardConfig leaderboardConfig, int score,
                                           std::optional<std::string> metadataJson);
  std::string GenerateMetaData();
  const GameVersionDetail& VersionDetail();
  engine::Task<std::optional<platform::nakama::ApiTournament>> FindTournament(std::string tournamentId);

  NakamaManager& _gateway;
  // Loaded at first use, not at construction: the gateway builds its wrappers without touching assets.
  // Held for the instance's life; dropping the handle releases the asset.
  std::shared_ptr<GameVersionDetail> _gameVersionDetail;
};

}  // namespace online
