#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/task.h"
#include "platform/nakama/api_types.h"
#include "platform/nakama/nakama_error.h"
#include "platform/nakama/session.h"
#include "platform/net/http_client.h"

namespace platform::nakama {

class NakamaSocket;

// Where the server is and how to present ourselves to it.
struct ClientConfig {
  std::string scheme = "http";  // "http" or "https"
  std::string host = "127.0.0.1";
  int port = 7350;
  // Presented (as Basic auth) when logging in and refreshing. It has no default here: it comes from the
  // game's configuration.
  std::string serverKey;
  // The time limit of each call.
  double timeoutSeconds = 15;
  // Before a call, refresh a session that expires within five minutes (when it has a refresh token).
  bool autoRefreshSession = true;
  // A PEM file of CA certificates trusted beside the system's store; for test servers.
  std::string extraCaFile;
  // Unix seconds, for session expiry; empty: the system clock. Tests move it.
  std::function<int64_t()> clock;
};

// A client of the server's REST v2 API. Every call is a task that runs on the main thread and fails with
// NakamaError. Calls that take a session may refresh it in place first (autoRefreshSession).
class NakamaClient {
 public:
  // `http` is shared with the sockets the client makes; none: the client makes its own.
  explicit NakamaClient(ClientConfig config, std::shared_ptr<net::HttpClient> http = nullptr);
  NakamaClient(const NakamaClient&) = delete;
  NakamaClient& operator=(const NakamaClient&) = delete;

  const ClientConfig& config() const { return _config; }
  int64_t Now() const;
  // "http://host:port", for the socket's URL.
  std::string BaseUrl() const;
  const std::shared_ptr<net::HttpClient>& http() const { return _http; }

  // Logs the device in; `username` is given only to a new account.
  engine::Task<std::shared_ptr<Session>> AuthenticateDevice(
      std::string id, std::optional<std::string> username = std::nullopt, bool create = true,
      std::map<std::string, std::string> vars = {});
  // Trades the refresh token for new tokens (the server rotates both) and updates `session` in place.
  engine::Task<std::shared_ptr<Session>> SessionRefresh(std::shared_ptr<Session> session,
                                                        std::map<std::string, std::string> vars = {});

  engine::Task<ApiAccount> GetAccount(std::shared_ptr<Session> session);
  engine::Task<> UpdateAccount(std::shared_ptr<Session> session, ApiAccountUpdate update);

  // Calls the server procedure `id` with `payload` (its text, sent as a JSON string) and returns the
  // answer, whose payload is the procedure's text.
  engine::Task<ApiRpc> Rpc(std::shared_ptr<Session> session, std::string id, std::string payload);

  engine::Task<std::vector<ApiStorageObjectAck>> WriteStorageObjects(
      std::shared_ptr<Session> session, std::vector<ApiWriteStorageObject> objects);
  // The objects that exist, in no promised order; missing ones are simply absent.
  engine::Task<std::vector<ApiStorageObject>> ReadStorageObjects(std::shared_ptr<Session> session,
                                                                 std::vector<ApiReadStorageObjectId> ids);
  engine::Task<> DeleteStorageObjects(std::shared_ptr<Session> session,
                                      std::vector<ApiDeleteStorageObjectId> ids);
  // The objects of a collection the session may read; `userId` empty: every owner's public ones.
  engine::Task<ApiStorageObjectList> ListStorageObjects(std::shared_ptr<Session> session,
                                                        std::string collection, std::string userId = {},
                                                        int limit = 100, std::string cursor = {});

  engine::Task<ApiLeaderboardRecordList> ListLeaderboardRecords(std::shared_ptr<Session> session,
                                                                std::string leaderboardId,
                                                                std::vector<std::string> ownerIds = {},
                                                                int limit = 100, std::string cursor = {},
                                                                std::optional<int64_t> expiry = std::nullopt);
  engine::Task<ApiLeaderboardRecord> WriteLeaderboardRecord(std::shared_ptr<Session> session,
                                                            std::string leaderboardId, ApiWriteRecord record);
  // Removes the session owner's record from the board.
  engine::Task<> DeleteLeaderboardRecord(std::shared_ptr<Session> session, std::string leaderboardId);

  // Bounds left empty are not sent (the server's defaults apply).
  engine::Task<ApiTournamentList> ListTournaments(std::shared_ptr<Session> session,
                                                  std::optional<int> categoryStart = std::nullopt,
                                                  std::optional<int> categoryEnd = std::nullopt,
                                                  std::optional<int64_t> startTime = std::nullopt,
                                                  std::optional<int64_t> endTime = std::nullopt,
                                                  int limit = 100, std::string cursor = {});
  engine::Task<> JoinTournament(std::shared_ptr<Session> session, std::string tournamentId);
  engine::Task<ApiLeaderboardRecord> WriteTournamentRecord(std::shared_ptr<Session> session,
                                                           std::string tournamentId, ApiWriteRecord record);
  engine::Task<ApiTournamentRecordList> ListTournamentRecords(std::shared_ptr<Session> session,
                                                              std::string tournamentId,
                                                              std::vector<std::string> ownerIds = {},
                                                              int limit = 100, std::string cursor = {},
                                                              std::optional<int64_t> expiry = std::nullopt);

  // GET /healthcheck with its own time limit: whether the server answers at all.
  engine::Task<> Healthcheck(double timeoutSeconds);

  // A realtime socket to this server, not yet connected.
  std::unique_ptr<NakamaSocket> NewSocket() const;

 private:
  enum class Auth { None, ServerKey, Bearer };
  // One call: sends, maps failures to NakamaError, and returns the parsed body (an empty body reads as
  // an empty object).
  engine::Task<nlohmann::json> Call(std::string method, std::string pathAndQuery,
                                    std::optional<nlohmann::json> body, Auth auth, std::string bearer,
                                    double timeoutSeconds);
  engine::Task<nlohmann::json> Authorized(std::shared_ptr<Session> session, std::string method,
                                          std::string pathAndQuery, std::optional<nlohmann::json> body);
  engine::Task<> RefreshIfNeeded(std::shared_ptr<Session> session);
  engine::Task<std::shared_ptr<Session>> ReadSession(std::string method, std::string pathAndQuery,
                                                     nlohmann::json body);

  ClientConfig _config;
  std::shared_ptr<net::HttpClient> _http;
};

}  // namespace platform::nakama
