/*
 * Serves the leaderboard and tournament routes: listing, writing and deleting records, listing
 * tournaments and joining them. Each handler first requires a session, then turns the query or
 * body into typed arguments, calls ctx.leaderboards, and converts any result to JSON. Writes,
 * joins and deletes act on the session's user, never on an id from the request. Bad input is
 * thrown as ApiError and answered by Guarded, which wraps every handler.
 */
#include "tools/devserver/api_context.h"
#include "tools/devserver/http_helpers.h"

namespace devserver {
namespace {

using nlohmann::json;

json RecordJson(const LeaderboardRecord& record) {
  json out = {{"leaderboard_id", record.leaderboardId},
              {"owner_id", record.ownerId},
              {"create_time", Timestamp(record.createTime)},
              {"update_time", Timestamp(record.updateTime)}};
  // Protobuf JSON: int64 values as strings, zeros and empty strings left out.
  if (!record.username.empty()) out["username"] = record.username;
  // Score, subscore and rank become strings, while num_score and max_num_score are passed on
  // unconverted. A score of 0 is sent as no member at all, so a reader has to take absence as
  // zero.
  if (record.score != 0) out["score"] = std::to_string(record.score);
  if (record.subscore != 0) out["subscore"] = std::to_string(record.subscore);
  if (record.numScore != 0) out["num_score"] = record.numScore;
  if (!record.metadata.empty()) out["metadata"] = record.metadata;
  if (record.expiryTime != 0) out["expiry_time"] = Timestamp(record.expiryTime);
  if (record.rank != 0) out["rank"] = std::to_string(record.rank);
  if (record.maxNumScore != 0) out["max_num_score"] = record.maxNumScore;
  return out;
}

json PageJson(const RecordPage& page) {
  json records = json::array();
  json owners = json::array();
  for (const auto& record : page.records) records.push_back(RecordJson(record));
  for (const auto& record : page.ownerRecords) owners.push_back(RecordJson(record));
  json out = {{"records", records}, {"owner_records", owners}};
  if (!page.nextCursor.empty()) out["next_cursor"] = page.nextCursor;
  if (!page.prevCursor.empty()) out["prev_cursor"] = page.prevCursor;
  if (page.rankCount != 0) out["rank_count"] = std::to_string(page.rankCount);
  return out;
}

// The members in the initial list are sent even when zero or empty; those added below it are left
// out at zero or false. Times come in two forms: create_time and start_time are formatted as text,
// while start_active, end_active, next_reset and prev_reset go out just as TournamentState holds
// them.
json TournamentJson(const TournamentState& t) {
  json out = {{"id", t.config.id},
              {"title", t.config.title},
              {"sort_order", t.config.descending ? 1 : 0},
              {"max_size", t.config.maxSize},
              {"max_num_score", t.config.maxNumScore},
              {"end_active", t.endActive},
              {"next_reset", t.nextReset},
              {"metadata", t.metadata},
              {"create_time", Timestamp(t.createTime)},
              {"start_time", Timestamp(t.config.epoch)},
              {"duration", t.config.period},
              {"start_active", t.startActive},
              {"operator", t.config.op}};
  if (t.config.category != 0) out["category"] = t.config.category;
  if (t.size != 0) out["size"] = t.size;
  if (t.canEnter) out["can_enter"] = true;
  if (t.prevReset != 0) out["prev_reset"] = t.prevReset;
  if (t.authoritative) out["authoritative"] = true;
  if (t.config.joinRequired) out["join_required"] = true;
  return out;
}

ListQuery ListQueryOf(const httplib::Request& req) {
  ListQuery query;
  // The parameter may repeat: ?owner_ids=a&owner_ids=b gives two entries in that order.
  for (size_t i = 0; i < req.get_param_value_count("owner_ids"); ++i) {
    query.ownerIds.push_back(req.get_param_value("owner_ids", i));
  }
  query.limit = QueryInt32(req, "limit");
  if (req.has_param("cursor")) query.cursor = req.get_param_value("cursor");
  query.expiry = QueryInt(req, "expiry");
  return query;
}

// Takes the operator as a number or as its exact upper-case name; absent or null means no
// override. The cast relies on Operator's enumerators matching the numbers 0 to 4 that clients
// send, so renumbering the enum would change what those numbers mean.
Operator OperatorOf(const json& body) {
  auto it = body.find("operator");
  if (it == body.end() || it->is_null()) return Operator::kNoOverride;
  if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() <= 4) return Operator(it->get<int>());
  if (it->is_string()) {
    static const std::map<std::string, Operator> names = {{"NO_OVERRIDE", Operator::kNoOverride},
                                                          {"BEST", Operator::kBest},
                                                          {"SET", Operator::kSet},
                                                          {"INCREMENT", Operator::kIncrement},
                                                          {"DECREMENT", Operator::kDecrement}};
    if (auto name = names.find(it->get<std::string>()); name != names.end()) return name->second;
  }
  throw ApiError(Code::kInvalidArgument, "Invalid operator.");
}

RecordWrite RecordWriteOf(const httplib::Request& req) {
  json body = ParseJsonBody(req);
  RecordWrite write;
  // Score and subscore default to 0 and may arrive as "12" or 12. The sign is checked only after
  // parsing, so "-5" is read and then refused.
  write.score = Int64Member(body, "score").value_or(0);
  write.subscore = Int64Member(body, "subscore").value_or(0);
  write.metadata = StringMember(body, "metadata").value_or("");
  write.op = OperatorOf(body);
  if (write.score < 0) throw ApiError(Code::kInvalidArgument, "Invalid score value, must be >= 0.");
  if (write.subscore < 0) throw ApiError(Code::kInvalidArgument, "Invalid subscore value, must be >= 0.");
  // Metadata is a string that itself holds JSON: the text {"a":1} passes, while [1] is refused
  // although it is valid JSON. The parse only validates; the original text is what is kept. Empty
  // text stands for none and skips the check.
  if (!write.metadata.empty() && !json::parse(write.metadata, nullptr, false).is_object()) {
    throw ApiError(Code::kInvalidArgument, "Metadata value must be JSON, if provided.");
  }
  return write;
}

}  // namespace

// The handlers keep a reference to ctx, so it has to outlive the server's use of them. In the
// patterns [^/]+ takes a single path segment, so /v2/tournament/x/join does not match the plain
// tournament POST route.
void RegisterLeaderboardApi(httplib::Server& server, ApiContext& ctx) {
  server.Get(R"(/v2/leaderboard/([^/]+))", Guarded([&ctx](const auto& req, auto& res) {
               // A read does not need the claims; the call is there to refuse requests without a
               // valid session.
               RequireSession(req, ctx);
               SendJson(res, PageJson(ctx.leaderboards.List(req.matches[1], ListQueryOf(req))));
             }));
  server.Post(R"(/v2/leaderboard/([^/]+))", Guarded([&ctx](const auto& req, auto& res) {
                auto session = RequireSession(req, ctx);
                // The arguments are evaluated before Write runs, so a malformed body or a missing
                // account throws before anything is written.
                auto record =
                    ctx.leaderboards.Write(req.matches[1], session.userId,
                                           CurrentUsername(ctx, session.userId), RecordWriteOf(req), false);
                SendJson(res, RecordJson(record));
              }));
  server.Delete(R"(/v2/leaderboard/([^/]+))", Guarded([&ctx](const auto& req, auto& res) {
                  auto session = RequireSession(req, ctx);
                  ctx.leaderboards.DeleteRecord(req.matches[1], session.userId);
                  SendJson(res, json::object());
                }));

  server.Get("/v2/tournament", Guarded([&ctx](const auto& req, auto& res) {
               RequireSession(req, ctx);
               std::string cursor = req.has_param("cursor") ? req.get_param_value("cursor") : "";
               std::string next;
               // Omitted parameters mean category bounds of 0 and 128 and a limit of 1, while the
               // start and end times stay unset. The cursor for a following page comes back
               // through next, and is sent only when it is not empty.
               auto tournaments = ctx.leaderboards.ListTournaments(
                   QueryInt32(req, "category_start").value_or(0),
                   QueryInt32(req, "category_end").value_or(128), QueryInt(req, "start_time"),
                   QueryInt(req, "end_time"), QueryInt32(req, "limit").value_or(1), cursor, &next);
               json list = json::array();
               for (const auto& tournament : tournaments) list.push_back(TournamentJson(tournament));
               json body = {{"tournaments", list}};
               if (!next.empty()) body["cursor"] = next;
               SendJson(res, body);
             }));
  server.Post(R"(/v2/tournament/([^/]+)/join)", Guarded([&ctx](const auto& req, auto& res) {
                auto session = RequireSession(req, ctx);
                ctx.leaderboards.Join(req.matches[1], session.userId, CurrentUsername(ctx, session.userId));
                SendJson(res, json::object());
              }));
  // PUT and POST share this one handler, so a change here affects both routes.
  auto writeTournament = Guarded([&ctx](const auto& req, auto& res) {
    auto session = RequireSession(req, ctx);
    auto record = ctx.leaderboards.WriteTournament(
        req.matches[1], session.userId, CurrentUsername(ctx, session.userId), RecordWriteOf(req), false);
    SendJson(res, RecordJson(record));
  });
  server.Put(R"(/v2/tournament/([^/]+))", writeTournament);
  server.Post(R"(/v2/tournament/([^/]+))", writeTournament);
  server.Get(R"(/v2/tournament/([^/]+))", Guarded([&ctx](const auto& req, auto& res) {
               RequireSession(req, ctx);
               SendJson(res, PageJson(ctx.leaderboards.ListTournament(req.matches[1], ListQueryOf(req))));
             }));
}

}  // namespace devserver
