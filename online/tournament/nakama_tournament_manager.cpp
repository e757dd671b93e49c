/*
 * Joins the server tournament, writes scores to it and reads its records and times, each as a
 * coroutine over the gateway's client and session. Connect supplies that pair, except for
 * JoinTournamentRPC, which is given one. Procedure calls that carry a score send JSON from
 * BuildRequest and read the reply through ReadResponse. Submitting, creating, joining and the
 * direct write log their failures and end normally, while the lookups and the procedure write let
 * a missing session fail the task. The loaded version asset is the one thing cached between calls.
 */
#include "online/tournament/nakama_tournament_manager.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/date_time.h"
#include "foundation/utils/json_serialization_utility.h"
#include "online/leaderboard/leaderboard_score_model.h"
#include "online/nakama/nakama_manager.h"
#include "online/tournament/write_tournament_record_response.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/nakama/nakama_error.h"

namespace online {

namespace {

using platform::nakama::ErrorKind;
using platform::nakama::NakamaError;

// Answers the procedure's response, failing when the answer is not one.
WriteTournamentRecordResponse ReadResponse(const std::string& payload) {
  auto response = foundation::JsonSerializationUtility::Deserialize<WriteTournamentRecordResponse>(payload);
  // An empty parse result becomes an exception, so callers handle it in the same catch as a failed
  // call.
  if (!response) throw std::runtime_error("the answer holds no response");
  return *response;
}

}  // namespace

NakamaTournamentManager::NakamaTournamentManager(NakamaManager& gateway) : _gateway(gateway) {}

// Scales seconds to ticks, then shifts the origin from 1970 to year 1. For example, 0 gives
// 621355968000000000 and 1 gives 621355968010000000, ten million ticks more.
int64_t NakamaTournamentManager::ToServerClockTicks(int64_t unixSeconds) {
  return unixSeconds * foundation::TimeSpan::TicksPerSecond + foundation::DateTime::UnixEpochTicks;
}

// Fetches the pair afresh for each operation, so an expired session is noticed before a call is
// made. Expiry is judged by the client's own clock, and the null checks come first because that
// test dereferences both pointers. It does not hold the gateway itself; the public methods that
// lead here do.
engine::Task<NakamaTournamentManager::Connection> NakamaTournamentManager::Connect() {
  Connection connection;
  connection.client = co_await _gateway.GetClient();
  connection.session = co_await _gateway.GetSession();
  // A missing session must end the caller's task, not pass for the server's refusal of a call.
  if (!connection.client || !connection.session || connection.session->IsExpired(connection.client->Now()))
    throw std::runtime_error("no session: the game server cannot be reached");
  co_return connection;
}

const GameVersionDetail& NakamaTournamentManager::VersionDetail() {
  // Later calls reuse the handle, so the returned reference stays valid as long as this manager
  // lives.
  if (!_gameVersionDetail)
    _gameVersionDetail = engine::World::Current().assets().Load<GameVersionDetail>("GameVersionDetail");
  return *_gameVersionDetail;
}

// Builds the metadata text from the current profile. The score inside it is the profile's
// tournament currency, not the score argument of the write, so the two can differ within one
// request.
std::string NakamaTournamentManager::GenerateMetaData() {
  const auto& data = foundation::FoundationServices::DataManager();
  LeaderboardScoreModel model;
  // Every player reads the records, so they carry the public id, never the id the device logs in with.
  model.uniqueId = foundation::PublicId::Of(data->PlayerUniqueId());
  model.score = data->TournamentCurrency();
  model.playerName = data->PlayerName();
  model.avatarKey = data->PlayerAvatarKey();
  model.avatarFrameKey = data->PlayerAvatarFrameKey();
  return foundation::JsonSerializationUtility::Serialize(model);
}

std::string NakamaTournamentManager::BuildRequest(const Session& session, const LeaderboardConfig& config,
                                                  int score, const std::optional<std::string>& metadataJson,
                                                  bool withGameVersion) {
  // The ordered variant keeps the members in the order they are inserted below.
  nlohmann::ordered_json request = nlohmann::ordered_json::object();
  request["tournamentId"] = config.leaderboardId;
  request["score"] = score;
  // Metadata travels as a string holding JSON, not as a nested object, so its quotes are escaped
  // when the request is serialized. A missing or empty text is replaced by the profile's.
  request["metadata"] = metadataJson && !metadataJson->empty() ? *metadataJson : GenerateMetaData();
  request["userId"] = session.UserId();
  request["username"] = session.Username();
  // Joining passes false here and so never loads the version asset.
  if (withGameVersion) request["game_version"] = VersionDetail().bundleVersion;
  return foundation::JsonSerializationUtility::Serialize(request);
}

// Joins first and writes second; if the join throws, no score is sent. The write fetches its own
// client and session instead of reusing the ones obtained here. Since everything after the hold on
// the gateway sits inside the try, a missing session or a failure while building the request is
// logged too.
engine::Task<> NakamaTournamentManager::SubmitTournamentScore(int score,
                                                              LeaderboardConfig leaderboardConfig) {
  // Keeps the gateway alive while this coroutine is suspended, because the member is a bare
  // reference. Locking the weak pointer gives null instead of throwing when no shared_ptr owns the
  // gateway.
  auto keep = _gateway.weak_from_this().lock();
  try {
    Connection connection = co_await Connect();
    co_await connection.client->JoinTournament(connection.session, leaderboardConfig.leaderboardId);
    engine::Debug::Log("✅ Joined tournament ");
    // A write that failed has said so already; claiming the score went in would contradict it.
    if (co_await WriteThroughProcedure(leaderboardConfig, score, std::nullopt))
      engine::Debug::Log("✅ Score " + std::to_string(score) + " submitted to tournament");
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("❌ Error in JoinAndSubmitScoreAsync: ") + e.what());
  }
}

engine::Task<> NakamaTournamentManager::WriteInTournamentRecordsRPC(LeaderboardConfig leaderboardConfig,
                                                                    int score,
                                                                    std::optional<std::string> metadataJson) {
  auto keep = _gateway.weak_from_this().lock();
  co_await WriteThroughProcedure(std::move(leaderboardConfig), score, std::move(metadataJson));
}

// Relies on its callers to hold the gateway: both take their hold before awaiting this.
engine::Task<bool> NakamaTournamentManager::WriteThroughProcedure(LeaderboardConfig leaderboardConfig,
                                                                  int score,
                                                                  std::optional<std::string> metadataJson) {
  Connection connection = co_await Connect();
  // Built outside the try on purpose of the contract: a failure to read the profile or load the
  // version asset fails the task instead of being logged as a procedure error.
  auto payload = BuildRequest(*connection.session, leaderboardConfig, score, metadataJson, true);
  try {
    auto answer = co_await connection.client->Rpc(connection.session, "write_tournament_record", payload);
    auto response = ReadResponse(answer.payload);
    if (response.success) {
      engine::Debug::Log("✅ رکورد تورنمنت با موفقیت ثبت شد: " + std::to_string(score));
      co_return true;
    }
    // Reached when the server replied but refused. The refusal and a thrown error both end in
    // false, and the log text tells them apart.
    engine::Debug::LogError("❌ خطا در ثبت رکورد تورنمنت: " + response.message);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("RPC Error writing tournament record: ") + e.what());
  }
  co_return false;
}

// Makes a single listing call and returns what it yields, without asking for further pages.
engine::Task<std::optional<platform::nakama::ApiTournamentRecordList>>
NakamaTournamentManager::GetTournamentRecords(LeaderboardConfig leaderboardConfig) {
  auto keep = _gateway.weak_from_this().lock();
  Connection connection = co_await Connect();
  std::optional<int64_t> expiry;
  // A configured expiry of 0 means none was given, so the argument is left out instead of sent as
  // time zero.
  if (leaderboardConfig.expiry != 0) expiry = leaderboardConfig.expiry;
  try {
    // The await has to stay inside the try; returning the task unawaited would let its errors
    // bypass the catch below.
    co_return co_await connection.client->ListTournamentRecords(
        connection.session, leaderboardConfig.leaderboardId, {}, leaderboardConfig.leaderboardCount, "",
        expiry);
  } catch (const NakamaError& error) {
    // Only an error reported by the server's API turns into an empty result. Other kinds are
    // rethrown, so a caller can tell a refusal from a failed connection.
    if (error.kind() != ErrorKind::Api) throw;
    engine::Debug::Log(error.what());
  }
  co_return std::nullopt;
}

// Searches one page of tournaments for an exact id match. Nothing is caught here, so an empty
// result means the id was not in the list, while connection and listing errors reach the callers'
// tasks.
engine::Task<std::optional<platform::nakama::ApiTournament>> NakamaTournamentManager::FindTournament(
    std::string tournamentId) {
  Connection connection = co_await Connect();
  auto list =
      co_await connection.client->ListTournaments(connection.session, 0, 10, std::nullopt, std::nullopt, 100);
  for (auto& tournament : list.tournaments)
    if (tournament.id == tournamentId) co_return std::move(tournament);
  co_return std::nullopt;
}

engine::Task<std::optional<int64_t>> NakamaTournamentManager::GetTournamentResetTime(
    LeaderboardConfig config) {
  auto keep = _gateway.weak_from_this().lock();
  auto tournament = co_await FindTournament(config.leaderboardId);
  engine::Debug::Log((tournament ? std::to_string(tournament->nextReset) : std::string()) + " reset time");
  if (!tournament) co_return std::nullopt;
  // Converted here so that callers never handle the raw Unix seconds.
  co_return ToServerClockTicks(tournament->nextReset);
}

engine::Task<std::optional<int64_t>> NakamaTournamentManager::GetTournamentEndActiveTime(
    std::string tournamentId) {
  auto keep = _gateway.weak_from_this().lock();
  auto tournament = co_await FindTournament(std::move(tournamentId));
  engine::Debug::Log((tournament ? std::to_string(tournament->endActive) : std::string()) + " reset time");
  if (!tournament) co_return std::nullopt;
  co_return ToServerClockTicks(tournament->endActive);
}

engine::Task<> NakamaTournamentManager::CreateTournament() {
  auto keep = _gateway.weak_from_this().lock();
  engine::Debug::Log("Try to create tournament...");
  try {
    Connection connection = co_await Connect();
    engine::Debug::Log("Create tournament...");
    // The reply is discarded; completing without an exception counts as success.
    co_await connection.client->Rpc(connection.session, "create_weekly_tournament", "");
  } catch (const std::exception& e) {
    // Every standard exception lands here, a missing session included, and is logged as ordinary
    // output, not as an error.
    engine::Debug::Log(std::string("Tournament may already exist: ") + e.what());
  }
}

// Uses the client and session it is given, so Connect's expiry check does not apply.
engine::Task<> NakamaTournamentManager::JoinTournamentRPC(std::shared_ptr<Session> session,
                                                          std::shared_ptr<Client> client,
                                                          LeaderboardConfig leaderboardConfig, int score,
                                                          std::optional<std::string> metadataJson) {
  auto keep = _gateway.weak_from_this().lock();
  try {
    // Thrown inside the try, so a null argument is logged and the task still completes.
    if (!client || !session) throw std::runtime_error("no session: the game server cannot be reached");
    auto payload = BuildRequest(*session, leaderboardConfig, score, metadataJson, false);
    auto answer = co_await client->Rpc(session, "join_tournament_rpc", payload);
    auto response = ReadResponse(answer.payload);
    if (response.success)
      engine::Debug::Log("با موفقیت به مسابقه پیوست");
    else
      engine::Debug::LogError("❌ خطا در ورود به تورنمنت: " + response.message);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("RPC Error Join tournament: ") + e.what());
  }
}

// Writes straight through the client's tournament call, with no server procedure, no join and no
// build number.
engine::Task<> NakamaTournamentManager::WriteInTournamentRecords(LeaderboardConfig leaderboardConfig,
                                                                 int score, std::string metadata) {
  auto keep = _gateway.weak_from_this().lock();
  try {
    Connection connection = co_await Connect();
    platform::nakama::ApiWriteRecord record;
    record.score = score;
    // Sent exactly as given: an empty text is not replaced by the profile's metadata here.
    record.metadata = std::move(metadata);
    // Set makes the server store this score as it is, even when it is lower than the earlier one.
    record.op = platform::nakama::ApiOperator::Set;
    co_await connection.client->WriteTournamentRecord(connection.session, leaderboardConfig.leaderboardId,
                                                      record);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Error writing leaderboard record: ") + e.what());
  }
}

}  // namespace online
