/*
 * Wraps the Nakama leaderboard calls so that a board unknown to the server is created on the way.
 * Apart from FindSuitableLeaderboard, which uses the gateway's own RPC helper, the public
 * operations start by getting a client and session from Connect. Listing, writing and deleting a
 * player's record take an error that passes IsNotFound as the cue for CreateLeaderboard and
 * rethrow other Nakama errors. CreateLeaderboard seeds through WriteRecord, not
 * WriteInLeaderboard, so a creation cannot start another one.
 */
#include "online/leaderboard/nakama_leaderboard_manager.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "foundation/utils/json_serialization_utility.h"
#include "online/nakama/nakama_manager.h"
#include "platform/engine/log.h"
#include "platform/nakama/nakama_error.h"

namespace online {

namespace {

using platform::nakama::ApiLeaderboardRecordList;
using platform::nakama::ErrorKind;
using platform::nakama::NakamaError;

// The server saying it knows no such board. Any other refusal (a busy server, a denied call) is an error
// like an unreachable server: taking it for a missing board would create the board again and seed the
// player's record with 0 over a real score.
bool IsNotFound(const NakamaError& error) {
  // Either code is enough: HTTP status 404, or gRPC code 5, which is NOT_FOUND. The kind is tested
  // first, so an error that did not come from the API never counts as a missing board, whatever
  // its codes hold.
  return error.kind() == ErrorKind::Api && (error.httpStatus() == 404 || error.grpcCode() == 5);
}

}  // namespace

NakamaLeaderboardManager::NakamaLeaderboardManager(NakamaManager& gateway) : _gateway(gateway) {}

// Returns only a pair that is usable at this moment: both pointers set and the session not expired
// by the client's own clock. The null tests must stay ahead of the expiry test, which dereferences
// both.
engine::Task<NakamaLeaderboardManager::Connection> NakamaLeaderboardManager::Connect() {
  Connection connection;
  connection.client = co_await _gateway.GetClient();
  connection.session = co_await _gateway.GetSession();
  // Without this, the client's own refusal of a missing session would read as an unknown board and
  // send the call down the creation path.
  if (!connection.client || !connection.session || connection.session->IsExpired(connection.client->Now()))
    throw std::runtime_error("no session: the game server cannot be reached");
  co_return connection;
}

void NakamaLeaderboardManager::LogNotFound(const std::string& leaderboardId) {
  engine::Debug::LogWarning("Leaderboard '" + leaderboardId + "' not found. Creating a new one...");
}

engine::Task<ApiLeaderboardRecordList> NakamaLeaderboardManager::GetLeaderboardRecords(
    LeaderboardConfig config) {
  // Holds the gateway alive across the awaits below, since this object has only a reference to it.
  // If no shared_ptr owns the gateway, lock() gives null rather than throwing, and the call goes
  // on without that hold.
  auto keep = _gateway.weak_from_this().lock();
  Connection connection = co_await Connect();
  try {
    co_return co_await connection.client->ListLeaderboardRecords(connection.session, config.leaderboardId, {},
                                                                 config.leaderboardCount);
  } catch (const NakamaError& error) {
    // A handler cannot contain co_await, so it only filters the error; the creation and the second
    // listing follow after the try block.
    if (!IsNotFound(error)) throw;
  }
  LogNotFound(config.leaderboardId);
  co_await CreateLeaderboard(config);
  // Outside the try block on purpose: CreateLeaderboard logs a refused creation without passing it
  // on, so it is this listing's error that tells the caller the board is still missing.
  co_return co_await connection.client->ListLeaderboardRecords(connection.session, config.leaderboardId, {},
                                                               config.leaderboardCount);
}

engine::Task<> NakamaLeaderboardManager::WriteInLeaderboard(LeaderboardConfig config, int score, int subScore,
                                                            std::optional<std::string> metadata) {
  auto keep = _gateway.weak_from_this().lock();
  Connection connection = co_await Connect();
  bool missing = false;
  try {
    // A listing of one record serves as a probe for the board, and its result is dropped. The
    // write itself could not tell, because WriteRecord turns every failure into false.
    co_await connection.client->ListLeaderboardRecords(connection.session, config.leaderboardId, {}, 1);
  } catch (const NakamaError& error) {
    if (!IsNotFound(error)) throw;
    missing = true;
  }
  if (missing) {
    LogNotFound(config.leaderboardId);
    co_await CreateLeaderboard(config);
  }
  // After a creation this replaces the seed: a score of 1200 for a missing board is stored as 0
  // first and then as 1200. The returned flag is ignored, as WriteRecord has already logged a
  // failure.
  co_await WriteRecord(connection, config.leaderboardId, score, subScore, std::move(metadata));
}

engine::Task<bool> NakamaLeaderboardManager::WriteRecord(Connection connection, std::string leaderboardId,
                                                         int score, int subScore,
                                                         std::optional<std::string> metadata) {
  try {
    platform::nakama::ApiWriteRecord record;
    record.score = score;
    record.subscore = subScore;
    record.metadata = metadata.value_or("");
    // Set overwrites instead of keeping the better score: 300 written after 500 leaves 300.
    record.op = platform::nakama::ApiOperator::Set;
    co_await connection.client->WriteLeaderboardRecord(connection.session, leaderboardId, record);
    co_return true;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Error writing leaderboard record: ") + e.what());
  }
  co_return false;
}

engine::Task<> NakamaLeaderboardManager::CreateLeaderboard(LeaderboardConfig config) {
  auto keep = _gateway.weak_from_this().lock();
  Connection connection = co_await Connect();
  try {
    // ordered_json keeps the members in the order they are added here, where plain json would sort
    // them by name.
    nlohmann::ordered_json request = nlohmann::ordered_json::object();
    request["id"] = config.leaderboardId;
    request["sort_order"] = config.sortOrder;
    request["operator"] = config.leaderboardOperator;
    request["reset_schedule"] = config.resetSchedule;
    request["enable_ranks"] = config.enableRanks;
    co_await connection.client->Rpc(connection.session, "create_leaderboard",
                                    foundation::JsonSerializationUtility::Serialize(request));
    engine::Debug::Log("Leaderboard '" + config.leaderboardId + "' created successfully.");
    // The seed is written as any record is, with the write's own error line; it never creates again.
    if (co_await WriteRecord(connection, config.leaderboardId, 0, 0, std::nullopt))
      engine::Debug::Log("Initial score 0 added to leaderboard '" + config.leaderboardId + "'.");
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Failed to create leaderboard: ") + e.what());
  }
}

engine::Task<std::optional<platform::nakama::ApiLeaderboardRecord>>
NakamaLeaderboardManager::GetMyLeaderboardRecord(LeaderboardConfig config) {
  auto keep = _gateway.weak_from_this().lock();
  Connection connection = co_await Connect();
  std::vector<std::string> owner{connection.session->UserId()};
  // Still empty after the try block only if the server reported the board missing, since other
  // errors leave the method. A board on which the player has no record does give a list, so it is
  // not created again.
  std::optional<ApiLeaderboardRecordList> list;
  try {
    list = co_await connection.client->ListLeaderboardRecords(connection.session, config.leaderboardId, owner,
                                                              1);
  } catch (const NakamaError& error) {
    if (!IsNotFound(error)) throw;
  }
  if (!list) {
    LogNotFound(config.leaderboardId);
    co_await CreateLeaderboard(config);
    // With the seeding done, the owner's record found here is the zero record; if the seeding
    // failed, there may be none.
    list = co_await connection.client->ListLeaderboardRecords(connection.session, config.leaderboardId, owner,
                                                              1);
  }
  // The owner's record comes apart from the page: the page's first record is the board's leader.
  if (list->ownerRecords.empty()) co_return std::nullopt;
  co_return list->ownerRecords.front();
}

engine::Task<> NakamaLeaderboardManager::DeleteUserDataFromLeaderboard(LeaderboardConfig config) {
  auto keep = _gateway.weak_from_this().lock();
  Connection connection = co_await Connect();
  try {
    co_await connection.client->DeleteLeaderboardRecord(connection.session, config.leaderboardId);
    // Leaves before the creation path, which is meant for a missing board alone.
    co_return;
  } catch (const NakamaError& error) {
    if (!IsNotFound(error)) throw;
  }
  LogNotFound(config.leaderboardId);
  co_await CreateLeaderboard(config);
}

engine::Task<> NakamaLeaderboardManager::DeleteLeaderboard(std::string leaderboardId) {
  auto keep = _gateway.weak_from_this().lock();
  Connection connection = co_await Connect();
  try {
    // The inner pair begins with a string, so the library builds an object with the member "id"
    // here, not an array.
    nlohmann::ordered_json request = {{"id", leaderboardId}};
    co_await connection.client->Rpc(connection.session, "delete_leaderboard",
                                    foundation::JsonSerializationUtility::Serialize(request));
    engine::Debug::Log("Leaderboard '" + leaderboardId + "' delete_leaderboard successfully.");
  } catch (const std::exception& e) {
    // Every standard exception from the call ends here without an IsNotFound test, so deleting an
    // unknown board never creates it.
    engine::Debug::LogError(std::string("Failed to delete leaderboard: ") + e.what());
  }
}

engine::Task<std::string> NakamaLeaderboardManager::FindSuitableLeaderboard(NakamaLeaderboard leaderboard) {
  auto keep = _gateway.weak_from_this().lock();
  auto answer = co_await _gateway.CallRpcModule<std::string>(
      "METHODNAME", foundation::JsonSerializationUtility::Serialize(leaderboard));
  co_return answer.value_or("");
}

}  // namespace online
