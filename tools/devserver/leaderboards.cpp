/*
 * Stores leaderboards and tournaments, applies score writes to them and lists ranked pages. Both
 * kinds share one table and one id space, told apart by a flag that the public methods check after
 * loading the board. Records are keyed by board, owner and expiry: leaderboards write with expiry
 * 0, tournaments with the end of the current period. A reset therefore moves no rows, because once
 * the clock passes a period's end, later calls simply use a new expiry. Writes go through
 * WriteRecord and listings through ListRecords, after the caller has settled the board, the
 * permissions and the expiry.
 */
#include "tools/devserver/leaderboards.h"

#include <algorithm>

#include "tools/devserver/api_error.h"
#include "tools/devserver/crypto.h"

namespace devserver {

// One row of the leaderboards table, for either kind. Load fills every field, so the defaults here
// do not reach callers. A period of 0 means no resets, and a maxSize or maxNumScore of 0 means no
// limit.
struct Leaderboards::Board {
  std::string id;
  bool tournament = false;
  bool descending = true;
  Operator op = Operator::kBest;
  bool enableRanks = true;
  bool authoritative = false;
  std::string metadata;
  std::string creatorId;
  int64_t createTime = 0;
  std::string title;
  std::string description;
  int category = 0;
  int64_t epoch = 0;
  int64_t period = 0;
  int maxSize = 0;
  int maxNumScore = 0;
  bool joinRequired = false;
};

namespace {

// The order is a contract with RowToRecord, which reads by position; change both together.
constexpr const char* kRecordColumns =
    "leaderboard_id, owner_id, username, score, subscore, num_score, metadata, create_time, update_time, "
    "expiry";

// Expects a row selected with kRecordColumns. It leaves rank and maxNumScore at 0, since they are
// not stored with the record; the callers fill them in.
LeaderboardRecord RowToRecord(const Statement& row) {
  LeaderboardRecord record;
  record.leaderboardId = row.Text(0);
  record.ownerId = row.Text(1);
  record.username = row.Text(2);
  record.score = row.Int(3);
  record.subscore = row.Int(4);
  record.numScore = int(row.Int(5));
  record.metadata = row.Text(6);
  record.createTime = row.Int(7);
  record.updateTime = row.Int(8);
  record.expiryTime = row.Int(9);
  return record;
}

// The reset period [start, end) that holds `t`.
std::pair<int64_t, int64_t> PeriodAt(int64_t epoch, int64_t period, int64_t t) {
  // Without a period the end is 0, which as an expiry means the records never expire. It also
  // keeps the division below from dividing by zero.
  if (period <= 0) return {epoch, 0};
  int64_t n = (t - epoch) / period;
  // Division truncates toward zero, so a time before the epoch needs one step down. With epoch
  // 1000, period 100 and t 950, the quotient is 0 and the remainder -50; n becomes -1 and the
  // period is [900, 1000).
  if ((t - epoch) % period < 0) --n;
  int64_t start = epoch + n * period;
  return {start, start + period};
}

// Strict comparison: a full tie is not better, so an equal submission does not replace a score. On
// a descending board 100/7 beats 100/5, while 90/99 loses to both because the subscore only counts
// when scores are equal.
bool Better(bool descending, int64_t score, int64_t subscore, int64_t otherScore, int64_t otherSubscore) {
  if (score != otherScore) return descending ? score > otherScore : score < otherScore;
  return descending ? subscore > otherSubscore : subscore < otherSubscore;
}

// The "o:" prefix lets DecodeOffset tell these cursors from other base64 text. A cursor holds a
// position, not a record, so rows added or removed between two requests shift what the next page
// shows.
std::string EncodeOffset(size_t offset) {
  return Base64UrlEncode("o:" + std::to_string(offset));
}

// An empty cursor means the first page. Anything that is not "o:" followed by one to nine digits
// is rejected as an invalid argument.
size_t DecodeOffset(const std::string& cursor) {
  if (cursor.empty()) return 0;
  auto text = Base64UrlDecode(cursor);
  // The length limit of 11 characters leaves at most nine digits, so stoll cannot overflow.
  // Checking for digits only also rules out signs and spaces, which stoll would accept.
  if (text && text->size() > 2 && text->rfind("o:", 0) == 0 &&
      text->find_first_not_of("0123456789", 2) == std::string::npos && text->size() < 12) {
    return size_t(std::stoll(text->substr(2)));
  }
  throw ApiError(Code::kInvalidArgument, "Cursor is invalid or expired.");
}

}  // namespace

// Finds a board of either kind; callers must check the tournament flag themselves. The column
// positions below follow the order of this SELECT.
std::optional<Leaderboards::Board> Leaderboards::Load(const std::string& id) {
  auto row = _db.Query(
      "SELECT id, tournament, sort_order, operator, enable_ranks, authoritative, metadata, creator_id, "
      "create_time, "
      "title, description, category, epoch, period, max_size, max_num_score, join_required "
      "FROM leaderboards WHERE id = ?",
      id);
  if (!row.Step()) return std::nullopt;
  Board board;
  board.id = row.Text(0);
  board.tournament = row.Int(1) != 0;
  board.descending = row.Int(2) != 0;
  board.op = Operator(row.Int(3));
  board.enableRanks = row.Int(4) != 0;
  board.authoritative = row.Int(5) != 0;
  board.metadata = row.Text(6);
  board.creatorId = row.Text(7);
  board.createTime = row.Int(8);
  board.title = row.Text(9);
  board.description = row.Text(10);
  board.category = int(row.Int(11));
  board.epoch = row.Int(12);
  board.period = row.Int(13);
  board.maxSize = int(row.Int(14));
  board.maxNumScore = int(row.Int(15));
  board.joinRequired = row.Int(16) != 0;
  return board;
}

// Returns false without writing when the id is taken, even by a tournament, as both kinds live in
// the same table. The lookup and the insert share one transaction.
bool Leaderboards::Create(const LeaderboardSettings& settings) {
  if (settings.id.empty() || settings.id.size() > 128) {
    throw ApiError(Code::kInvalidArgument, "Invalid leaderboard ID.");
  }
  Transaction tx(_db);
  if (Load(settings.id)) return false;
  _db.Run(
      "INSERT INTO leaderboards (id, tournament, sort_order, operator, reset_schedule, enable_ranks, "
      "authoritative, "
      "creator_id, create_time) VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?)",
      settings.id, settings.descending, int(settings.op), settings.resetSchedule, settings.enableRanks,
      settings.authoritative, settings.creatorId, _clock.NowSeconds());
  tx.Commit();
  return true;
}

// A tournament id is reported as not found here. The caller's own records do not prevent deletion;
// they are removed along with the board.
void Leaderboards::Delete(const std::string& id, const std::string& callerId) {
  Transaction tx(_db);
  auto board = Load(id);
  if (!board || board->tournament) throw ApiError(Code::kNotFound, "Leaderboard not found.");
  // Looks at records of any expiry, and stops at the first one found since only existence matters.
  bool othersHaveRecords =
      _db.Query("SELECT 1 FROM records WHERE leaderboard_id = ? AND owner_id <> ? LIMIT 1", id, callerId)
          .Step();
  if (board->creatorId != callerId || othersHaveRecords) {
    throw ApiError(
        Code::kPermissionDenied,
        "Only the creator of a leaderboard may delete it, and only while no other player has a record.");
  }
  _db.Run("DELETE FROM records WHERE leaderboard_id = ?", id);
  _db.Run("DELETE FROM leaderboards WHERE id = ?", id);
  tx.Commit();
}

// Merges one submission into the owner's record for the given expiry, or creates that record, and
// returns the result. The caller must hold the transaction and have checked the permissions,
// because the row is read, changed in memory and written back. The returned rank stays 0, as no
// ranking is done here.
LeaderboardRecord Leaderboards::WriteRecord(const Board& board, int64_t expiry, const std::string& ownerId,
                                            const std::string& username, const RecordWrite& write) {
  auto existing = _db.Query(std::string("SELECT ") + kRecordColumns +
                                " FROM records WHERE leaderboard_id = ? AND owner_id = ? AND expiry = ?",
                            board.id, ownerId, expiry);
  int64_t now = _clock.NowSeconds();
  LeaderboardRecord record;
  // The request's operator wins over the board's unless it is kNoOverride.
  Operator op = write.op == Operator::kNoOverride ? board.op : write.op;
  if (existing.Step()) {
    record = RowToRecord(existing);
    // Counts earlier submissions, so with a maximum of 3 the fourth one throws. Joining leaves
    // numScore at 0 and uses up none of them.
    if (board.tournament && board.maxNumScore > 0 && record.numScore >= board.maxNumScore) {
      throw ApiError(Code::kFailedPrecondition,
                     "Reached the maximum number of score updates for this tournament.");
    }
    switch (op) {
      case Operator::kSet:
        record.score = write.score;
        record.subscore = write.subscore;
        break;
      case Operator::kIncrement:
        record.score += write.score;
        record.subscore += write.subscore;
        break;
      case Operator::kDecrement:
        // Decrements stop at zero: 30 minus 50 stores 0, not -20. Score and subscore are clamped
        // separately.
        record.score = std::max<int64_t>(0, record.score - write.score);
        record.subscore = std::max<int64_t>(0, record.subscore - write.subscore);
        break;
      // Best-score handling, also used for any operator value not named above. Score and subscore
      // are replaced as a pair, never mixed from two submissions.
      default:
        // A player who only joined has no score to defend yet.
        if (record.numScore == 0 ||
            Better(board.descending, write.score, write.subscore, record.score, record.subscore)) {
          record.score = write.score;
          record.subscore = write.subscore;
        }
        break;
    }
    // Every accepted submission counts, even one that did not improve the best score.
    record.numScore += 1;
  } else {
    record.leaderboardId = board.id;
    record.ownerId = ownerId;
    // A first decrement has nothing to subtract from, so it starts at the floor of 0. The other
    // operators start from the submitted value.
    record.score = op == Operator::kDecrement ? 0 : write.score;
    record.subscore = op == Operator::kDecrement ? 0 : write.subscore;
    record.numScore = 1;
    record.metadata = "{}";
    record.createTime = now;
    record.expiryTime = expiry;
  }
  // The stored name is refreshed on each write, so a renamed player shows up under the new name
  // after the next submission.
  record.username = username;
  if (!write.metadata.empty()) record.metadata = write.metadata;
  record.updateTime = now;
  // One statement serves both branches. On conflict create_time is left out of the update, so the
  // record keeps its original creation time.
  _db.Run(
      "INSERT INTO records (leaderboard_id, owner_id, expiry, username, score, subscore, num_score, "
      "metadata, "
      "create_time, update_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
      "ON CONFLICT (leaderboard_id, owner_id, expiry) DO UPDATE SET username = excluded.username, "
      "score = excluded.score, subscore = excluded.subscore, num_score = excluded.num_score, "
      "metadata = excluded.metadata, update_time = excluded.update_time",
      record.leaderboardId, record.ownerId, record.expiryTime, record.username, record.score, record.subscore,
      record.numScore, record.metadata, record.createTime, record.updateTime);
  record.maxNumScore = board.tournament ? board.maxNumScore : 0;
  return record;
}

LeaderboardRecord Leaderboards::Write(const std::string& id, const std::string& ownerId,
                                      const std::string& username, const RecordWrite& write,
                                      bool authoritative) {
  Transaction tx(_db);
  auto board = Load(id);
  if (!board || board->tournament) throw ApiError(Code::kNotFound, "Leaderboard not found.");
  if (board->authoritative && !authoritative) {
    throw ApiError(Code::kPermissionDenied, "Leaderboard only allows authoritative score submissions.");
  }
  // Leaderboard records use expiry 0, so each owner has a single record that no period ends.
  auto record = WriteRecord(*board, 0, ownerId, username, write);
  tx.Commit();
  return record;
}

// Shared by both kinds of board; the caller picks the expiry and thus the period. It reads all
// records of that period, ranks them by position and then cuts out the page, so that owners
// outside the page still get their true rank.
RecordPage Leaderboards::ListRecords(const Board& board, int64_t expiry, const ListQuery& query) {
  if (query.limit && (*query.limit < 1 || *query.limit > 100)) {
    throw ApiError(Code::kInvalidArgument, "Invalid limit - limit must be between 1 and 100.");
  }
  for (const auto& ownerId : query.ownerIds) {
    if (!IsUuid(ownerId)) throw ApiError(Code::kInvalidArgument, "One or more owner IDs are invalid.");
  }
  // Without a limit, asking for owners alone lists no page, as Nakama does.
  size_t limit = size_t(query.limit.value_or(query.ownerIds.empty() || !query.cursor.empty() ? 1 : 0));
  size_t offset = DecodeOffset(query.cursor);

  // The direction words come from the board's fixed sort order, never from the request.
  std::string direction = board.descending ? "DESC" : "ASC";
  // Ties go to the record updated earlier. The owner id comes last to make the order fully
  // determined, which keeps pages consistent from one request to the next.
  auto rows = _db.Query(std::string("SELECT ") + kRecordColumns +
                            " FROM records WHERE leaderboard_id = ? AND expiry = ? ORDER BY score " +
                            direction + ", subscore " + direction + ", update_time ASC, owner_id ASC",
                        board.id, expiry);
  std::vector<LeaderboardRecord> all;
  while (rows.Step()) {
    all.push_back(RowToRecord(rows));
    // The rank is the 1-based position after sorting, so tied players get different ranks. Boards
    // with ranks off report 0.
    all.back().rank = board.enableRanks ? int64_t(all.size()) : 0;
    all.back().maxNumScore = board.tournament ? board.maxNumScore : 0;
  }

  RecordPage page;
  for (size_t i = offset; i < all.size() && i < offset + limit; ++i) page.records.push_back(all[i]);
  // With 5 records, offset 2 and limit 2, the page holds the records at 2 and 3 and the next
  // cursor points to 4. At offset 4 there is nothing beyond the page and the cursor stays empty.
  if (limit > 0 && offset + limit < all.size()) page.nextCursor = EncodeOffset(offset + limit);
  // Clamped to 0, because the offset is unsigned: offset 1 with limit 2 would otherwise wrap
  // around.
  if (offset > 0) page.prevCursor = EncodeOffset(offset > limit ? offset - limit : 0);
  // Owner records follow the order of the request, regardless of the page. Owners without a record
  // in this period are left out.
  for (const auto& ownerId : query.ownerIds) {
    auto it = std::find_if(all.begin(), all.end(), [&](const auto& r) { return r.ownerId == ownerId; });
    if (it != all.end()) page.ownerRecords.push_back(*it);
  }
  page.rankCount = board.enableRanks ? int64_t(all.size()) : 0;
  return page;
}

RecordPage Leaderboards::List(const std::string& id, const ListQuery& query) {
  auto lock = _db.Lock();
  auto board = Load(id);
  if (!board || board->tournament) throw ApiError(Code::kNotFound, "Leaderboard not found.");
  return ListRecords(*board, 0, query);
}

// Removes the owner's records on the board; having none is not an error. Boards that only take
// authoritative scores refuse this call.
void Leaderboards::DeleteRecord(const std::string& id, const std::string& ownerId) {
  Transaction tx(_db);
  auto board = Load(id);
  if (!board || board->tournament) throw ApiError(Code::kNotFound, "Leaderboard not found.");
  if (board->authoritative) {
    throw ApiError(Code::kPermissionDenied, "Leaderboard only allows authoritative score deletions.");
  }
  _db.Run("DELETE FROM records WHERE leaderboard_id = ? AND owner_id = ?", id, ownerId);
  tx.Commit();
}

// An existing row is left untouched, so changed settings do not reach a tournament already stored
// in the database. Columns not named in the insert take the table's defaults.
bool Leaderboards::EnsureTournament(const TournamentConfig& config) {
  Transaction tx(_db);
  if (Load(config.id)) return false;
  _db.Run(
      "INSERT INTO leaderboards (id, tournament, sort_order, operator, create_time, title, category, epoch, "
      "period, "
      "max_size, max_num_score, join_required) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      config.id, config.descending, config.op, _clock.NowSeconds(), config.title, config.category,
      config.epoch, config.period, config.maxSize, config.maxNumScore, config.joinRequired);
  tx.Commit();
  return true;
}

// Derives the state from the clock on each call; nothing of it is stored. With epoch 1000, period
// 100 and now 1250, the active period is [1200, 1300), prevReset is 1200 and nextReset 1300.
TournamentState Leaderboards::StateOf(const Board& board) {
  int64_t now = _clock.NowSeconds();
  auto [start, end] = PeriodAt(board.epoch, board.period, now);
  TournamentState state;
  state.config.id = board.id;
  state.config.title = board.title;
  state.config.category = board.category;
  state.config.descending = board.descending;
  state.config.op = int(board.op);
  state.config.epoch = board.epoch;
  state.config.period = board.period;
  state.config.maxSize = board.maxSize;
  state.config.maxNumScore = board.maxNumScore;
  state.config.joinRequired = board.joinRequired;
  state.metadata = board.metadata;
  state.authoritative = board.authoritative;
  state.createTime = board.createTime;
  state.canEnter = now >= board.epoch;
  state.startActive = start;
  state.endActive = end;
  state.nextReset = end;
  // No reset lies behind the first period, so this stays 0 there and before the epoch.
  state.prevReset = start > board.epoch ? start : 0;
  // Only records of the current period count, so the size falls back to 0 after a reset.
  auto size =
      _db.Query("SELECT COUNT(*) FROM records WHERE leaderboard_id = ? AND expiry = ?", board.id, end);
  size.Step();
  state.size = size.Int(0);
  return state;
}

// Lists tournaments whose category lies in the inclusive range and whose epoch lies between the
// two times. The times filter on the epoch, not on the current period. nextCursor must not be
// null; it is cleared when there is no further page.
std::vector<TournamentState> Leaderboards::ListTournaments(int categoryStart, int categoryEnd,
                                                           std::optional<int64_t> startTime,
                                                           std::optional<int64_t> endTime, int limit,
                                                           const std::string& cursor,
                                                           std::string* nextCursor) {
  if (limit < 1 || limit > 100) {
    throw ApiError(Code::kInvalidArgument, "Invalid limit - limit must be between 1 and 100.");
  }
  size_t offset = DecodeOffset(cursor);
  auto lock = _db.Lock();
  // Asks for one row more than the limit, to learn whether another page exists without a separate
  // count.
  auto rows = _db.Query(
      "SELECT id FROM leaderboards WHERE tournament = 1 AND category BETWEEN ? AND ? AND epoch >= ? AND "
      "epoch <= ? "
      "ORDER BY category, id LIMIT ? OFFSET ?",
      categoryStart, categoryEnd, startTime.value_or(0), endTime.value_or(INT64_MAX), limit + 1,
      int64_t(offset));
  std::vector<std::string> ids;
  while (rows.Step()) ids.push_back(rows.Text(0));
  nextCursor->clear();
  if (int(ids.size()) > limit) {
    ids.pop_back();
    *nextCursor = EncodeOffset(offset + size_t(limit));
  }
  std::vector<TournamentState> states;
  // Load can be dereferenced unchecked because the ids were just read under the lock still held
  // here.
  for (const auto& id : ids) states.push_back(StateOf(*Load(id)));
  return states;
}

std::optional<TournamentState> Leaderboards::FindTournament(const std::string& id) {
  auto lock = _db.Lock();
  auto board = Load(id);
  if (!board || !board->tournament) return std::nullopt;
  return StateOf(*board);
}

// Joining holds for the current period only, as the record carries that period's end as its
// expiry. After a reset the player has to join again.
void Leaderboards::Join(const std::string& id, const std::string& ownerId, const std::string& username) {
  Transaction tx(_db);
  auto board = Load(id);
  if (!board || !board->tournament) throw ApiError(Code::kNotFound, "Tournament not found.");
  auto state = StateOf(*board);
  if (!state.canEnter) {
    throw ApiError(Code::kFailedPrecondition, "Tournament is not active and cannot accept new joins.");
  }
  bool joined = _db.Query("SELECT 1 FROM records WHERE leaderboard_id = ? AND owner_id = ? AND expiry = ?",
                          id, ownerId, state.nextReset)
                    .Step();
  // Comes before the size check, so a repeated join succeeds quietly even when the tournament is
  // full.
  if (joined) return;
  if (board->maxSize > 0 && state.size >= board->maxSize) {
    throw ApiError(Code::kInvalidArgument, "Tournament cannot be joined as it has reached its max size.");
  }
  int64_t now = _clock.NowSeconds();
  // Joining leaves a record without any score yet, as Nakama does: the player is listed from now on.
  _db.Run(
      "INSERT INTO records (leaderboard_id, owner_id, expiry, username, score, subscore, num_score, "
      "metadata, "
      "create_time, update_time) VALUES (?, ?, ?, ?, 0, 0, 0, '{}', ?, ?)",
      id, ownerId, state.nextReset, username, now, now);
  tx.Commit();
}

// Like Write, but the record belongs to the current period, and the tournament must have reached
// its epoch.
LeaderboardRecord Leaderboards::WriteTournament(const std::string& id, const std::string& ownerId,
                                                const std::string& username, const RecordWrite& write,
                                                bool authoritative) {
  Transaction tx(_db);
  auto board = Load(id);
  if (!board || !board->tournament) throw ApiError(Code::kNotFound, "Tournament not found.");
  if (board->authoritative && !authoritative) {
    throw ApiError(Code::kPermissionDenied, "Tournament only allows authoritative score submissions.");
  }
  auto state = StateOf(*board);
  if (!state.canEnter) {
    throw ApiError(Code::kFailedPrecondition, "Tournament is not active and cannot accept new scores.");
  }
  // Any record of this period counts as joined, whether it came from Join or from an earlier
  // score.
  bool joined = _db.Query("SELECT 1 FROM records WHERE leaderboard_id = ? AND owner_id = ? AND expiry = ?",
                          id, ownerId, state.nextReset)
                    .Step();
  if (board->joinRequired && !joined) {
    throw ApiError(Code::kFailedPrecondition, "Must join tournament before attempting to write value.");
  }
  auto record = WriteRecord(*board, state.nextReset, ownerId, username, write);
  tx.Commit();
  return record;
}

RecordPage Leaderboards::ListTournament(const std::string& id, const ListQuery& query) {
  auto lock = _db.Lock();
  auto board = Load(id);
  if (!board || !board->tournament) throw ApiError(Code::kNotFound, "Tournament not found.");
  // By default the current period is listed; an absent, zero or negative query expiry keeps it.
  int64_t expiry = PeriodAt(board->epoch, board->period, _clock.NowSeconds()).second;
  if (query.expiry && *query.expiry > 0) {
    // A reset moment names the period it ends (a record's expiry time); any other moment the period holding
    // it.
    bool boundary = board->period > 0 && (*query.expiry - board->epoch) % board->period == 0;
    // With epoch 0 and period 100, a query for 200 lists the period [100, 200), while 250 lists
    // [200, 300). PeriodAt alone would put 200 into the later period, because its start is
    // inclusive. Without a period both paths end at expiry 0.
    expiry = boundary ? *query.expiry : PeriodAt(board->epoch, board->period, *query.expiry).second;
  }
  return ListRecords(*board, expiry, query);
}

}  // namespace devserver
