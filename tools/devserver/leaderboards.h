#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/devserver/clock.h"
#include "tools/devserver/database.h"
#include "tools/devserver/dev_server_config.h"

namespace devserver {

// Nakama's operator numbers, also used on the wire.
enum class Operator { kNoOverride = 0, kBest = 1, kSet = 2, kIncrement = 3, kDecrement = 4 };

struct LeaderboardSettings {
  std::string id;
  bool descending = true;
  Operator op = Operator::kBest;
  std::string resetSchedule;
  bool enableRanks = true;
  bool authoritative = false;
  std::string creatorId;
};

struct LeaderboardRecord {
  std::string leaderboardId;
  std::string ownerId;
  std::string username;
  int64_t score = 0;
  int64_t subscore = 0;
  int numScore = 0;
  std::string metadata;
  int64_t createTime = 0;
  int64_t updateTime = 0;
  int64_t expiryTime = 0;  // 0: never expires
  int64_t rank = 0;        // 0: ranks are off for the board
  int maxNumScore = 0;
};

struct RecordPage {
  std::vector<LeaderboardRecord> records;
  std::vector<LeaderboardRecord> ownerRecords;
  std::string nextCursor;
  std::string prevCursor;
  int64_t rankCount = 0;
};

struct RecordWrite {
  int64_t score = 0;
  int64_t subscore = 0;
  std::string metadata;  // empty keeps the stored metadata
  Operator op = Operator::kNoOverride;
};

// A tournament with the values Nakama computes for the current moment.
struct TournamentState {
  TournamentConfig config;
  std::string metadata;
  bool authoritative = false;
  int64_t createTime = 0;
  int64_t size = 0;
  bool canEnter = false;
  int64_t startActive = 0;
  int64_t endActive = 0;
  int64_t prevReset = 0;
  int64_t nextReset = 0;
};

struct ListQuery {
  std::vector<std::string> ownerIds;
  std::optional<int> limit;
  std::string cursor;
  std::optional<int64_t> expiry;  // tournaments: a moment within the period to list; default now
};

// Leaderboards and tournaments (a tournament is a leaderboard whose records expire at each reset).
class Leaderboards {
 public:
  Leaderboards(Database& db, const Clock& clock) : _db(db), _clock(clock) {}

  // False when a leaderboard or tournament with that id exists already.
  bool Create(const LeaderboardSettings& settings);
  // Only its creator may delete a board, and only while nobody else has a record on it.
  void Delete(const std::string& id, const std::string& callerId);
  LeaderboardRecord Write(const std::string& id, const std::string& ownerId, const std::string& username,
                          const RecordWrite& write, bool authoritative);
  RecordPage List(const std::string& id, const ListQuery& query);
  void DeleteRecord(const std::string& id, const std::string& ownerId);

  // Creates the tournament unless one with its id exists.
  bool EnsureTournament(const TournamentConfig& config);
  std::vector<TournamentState> ListTournaments(int categoryStart, int categoryEnd,
                                               std::optional<int64_t> startTime,
                                               std::optional<int64_t> endTime, int limit,
                                               const std::string& cursor, std::string* nextCursor);
  std::optional<TournamentState> FindTournament(const std::string& id);
  void Join(const std::string& id, const std::string& ownerId, const std::string& username);
  LeaderboardRecord WriteTournament(const std::string& id, const std::string& ownerId,
                                    const std::string& username, const RecordWrite& write,
                                    bool authoritative);
  RecordPage ListTournament(const std::string& id, const ListQuery& query);

 private:
  struct Board;
  std::optional<Board> Load(const std::string& id);
  TournamentState StateOf(const Board& board);
  LeaderboardRecord WriteRecord(const Board& board, int64_t expiry, const std::string& ownerId,
                                const std::string& username, const RecordWrite& write);
  RecordPage ListRecords(const Board& board, int64_t expiry, const ListQuery& query);

  Database& _db;
  const Clock& _clock;
};

}  // namespace devserver
