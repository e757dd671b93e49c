/*
 * Sends the game's REST calls and turns each outcome into a typed result or a NakamaError. A
 * public method builds a path and a body and passes them to Authorized, which refreshes the
 * session when it is close to expiry and then goes through Call with its token; Parse turns the
 * answer into a struct. Login and refresh use Call directly with the server key, and the health
 * check uses it with no credentials. Sessions are shared and updated in place, so every holder
 * sees new tokens. Tasks read the client's members after they resume, so the client must outlive
 * them.
 */
#include "platform/nakama/nakama_client.h"

#include <openssl/evp.h>

#include <chrono>

#include "platform/nakama/nakama_socket.h"

namespace platform::nakama {

namespace {

using nlohmann::json;

// Refresh this long before expiry, so a call never starts with a token that dies on the way.
constexpr int64_t kRefreshMarginSeconds = 5 * 60;

// The key is the user name and the password is empty, hence the trailing colon.
std::string BasicAuth(const std::string& serverKey) {
  std::string credentials = serverKey + ":";
  // Base64 writes 4 characters for every 3 bytes begun: "abc:" has 4 bytes, so (4 + 2) / 3 = 2
  // groups and 8 characters. EVP_EncodeBlock also writes a closing NUL, which falls on the
  // string's own terminator.
  std::string out(4 * ((credentials.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(credentials.data()),
                          static_cast<int>(credentials.size()));
  out.resize(static_cast<size_t>(n));
  return "Basic " + out;
}

// For error texts, which name the path without its query: "/v2/storage/a?limit=5" gives
// "/v2/storage/a". With no '?' find returns npos and the whole text is kept.
std::string PathOf(const std::string& pathAndQuery) {
  return pathAndQuery.substr(0, pathAndQuery.find('?'));
}

// Appends query parameters, each value encoded.
class Query {
 public:
  // The path is taken as it is: callers encode any id in it, and it must not hold a '?' already.
  explicit Query(std::string path) : _text(std::move(path)) {}
  Query& Add(const std::string& name, const std::string& value) {
    // Only the value is encoded, so names must be plain URL text. Adding a name twice repeats it,
    // which the owner_ids lists rely on.
    _text += (_first ? "?" : "&") + name + "=" + net::UrlEncode(value);
    _first = false;
    return *this;
  }
  // For optional numbers: an empty one adds nothing and leaves `_first` alone, so the next
  // parameter still gets the '?'. A value of 0 is present and is sent. The inner call goes to the
  // string overload.
  template <class T>
  Query& Add(const std::string& name, const std::optional<T>& value) {
    if (value) Add(name, std::to_string(*value));
    return *this;
  }
  Query& AddIfSet(const std::string& name, const std::string& value) {
    return value.empty() ? *this : Add(name, value);
  }
  std::string str() const { return _text; }

 private:
  std::string _text;
  bool _first = true;
};

// Builds the error for an answer outside 2xx. Status 404 with {"code":5,"message":"not found"} on
// GET /v2/account reads "GET /v2/account failed: the server answered 404 (code 5): not found".
NakamaError ApiErrorFrom(const net::HttpResponse& response, const std::string& what) {
  int code = 0;
  std::string message;
  // Parsing without exceptions yields a discarded value for a body that is not JSON, such as a
  // proxy's HTML page; the error then carries the status alone.
  auto body = json::parse(response.body, nullptr, false);
  if (body.is_object()) {
    if (auto c = body.find("code"); c != body.end() && c->is_number_integer()) code = c->get<int>();
    if (auto m = body.find("message"); m != body.end() && m->is_string()) message = m->get<std::string>();
    // "error" is used only when "message" is missing or empty.
    if (message.empty())
      if (auto e = body.find("error"); e != body.end() && e->is_string()) message = e->get<std::string>();
  }
  std::string text = what + " failed: the server answered " + std::to_string(response.status);
  if (code) text += " (code " + std::to_string(code) + ")";
  if (!message.empty()) text += ": " + message;
  return NakamaError(ErrorKind::Api, text, response.status, code, message);
}

// Only the token is required. Without a refresh token the text stays empty, and RefreshIfNeeded
// takes that as a session it can't renew.
std::shared_ptr<Session> SessionFrom(const json& body) {
  if (!body.is_object()) throw NakamaError(ErrorKind::BadResponse, "the login answer is not a JSON object");
  auto token = body.find("token");
  if (token == body.end() || !token->is_string())
    throw NakamaError(ErrorKind::BadResponse, "the login answer holds no session token");
  std::string refresh;
  if (auto r = body.find("refresh_token"); r != body.end() && r->is_string()) refresh = r->get<std::string>();
  bool created = false;
  if (auto c = body.find("created"); c != body.end() && c->is_boolean()) created = c->get<bool>();
  return Session::Restore(token->get<std::string>(), std::move(refresh), created);
}

// Readers throw std::invalid_argument and the JSON library has its own exceptions; both become
// BadResponse here, so callers handle one error type. A half-filled `out` is dropped with the
// throw.
template <class T>
T Parse(const json& body, const char* what) {
  T out;
  try {
    FromJson(body, out);
  } catch (const std::exception& e) {
    throw NakamaError(ErrorKind::BadResponse, std::string(what) + ": unreadable answer: " + e.what());
  }
  return out;
}

}  // namespace

NakamaClient::NakamaClient(ClientConfig config, std::shared_ptr<net::HttpClient> http)
    : _config(std::move(config)), _http(std::move(http)) {
  // Reads `_config`, because the parameter has been moved from by now. The CA file is used only
  // for a client made here; one passed in keeps its own settings.
  if (!_http) _http = std::make_shared<net::HttpClient>(net::HttpSettings{_config.extraCaFile});
}

int64_t NakamaClient::Now() const {
  if (_config.clock) return _config.clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string NakamaClient::BaseUrl() const {
  bool ipv6 = _config.host.find(':') != std::string::npos && !_config.host.starts_with("[");
  return _config.scheme + "://" + (ipv6 ? "[" + _config.host + "]" : _config.host) + ":" +
         std::to_string(_config.port);
}

// Parameters are taken by value because a coroutine keeps its own copies across the wait;
// references could outlive the caller's temporaries.
engine::Task<json> NakamaClient::Call(std::string method, std::string pathAndQuery, std::optional<json> body,
                                      Auth auth, std::string bearer, double timeoutSeconds) {
  net::HttpRequest request;
  request.method = method;
  request.url = BaseUrl() + pathAndQuery;
  request.timeoutSeconds = timeoutSeconds;
  request.headers.push_back({"Accept", "application/json"});
  // No body and an empty object differ: nullopt sends neither content nor Content-Type, while {}
  // sends both.
  if (body) {
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = body->dump();
  }
  if (auth == Auth::ServerKey) request.headers.push_back({"Authorization", BasicAuth(_config.serverKey)});
  if (auth == Auth::Bearer) request.headers.push_back({"Authorization", "Bearer " + bearer});
  std::string what = method + " " + PathOf(pathAndQuery);
  net::HttpResponse response;
  try {
    response = co_await _http->Send(std::move(request));
  } catch (const net::HttpError& e) {
    // Timeouts and cancellations keep their own kind so callers can tell them from a failed
    // connection; every other HTTP error becomes Transport.
    ErrorKind kind = e.kind() == net::HttpErrorKind::Timeout    ? ErrorKind::Timeout
                     : e.kind() == net::HttpErrorKind::Canceled ? ErrorKind::Canceled
                                                                : ErrorKind::Transport;
    throw NakamaError(kind, e.what());
  }
  // Checked before the body is parsed, so an error page that is not JSON is still reported as an
  // Api error with its status. A 3xx that gets this far is an error as well.
  if (response.status < 200 || response.status >= 300) throw ApiErrorFrom(response, what);
  // A blank body becomes {}, so calls that ignore the answer succeed and Parse yields a struct of
  // defaults.
  if (response.body.find_first_not_of(" \t\r\n") == std::string::npos) co_return json::object();
  auto parsed = json::parse(response.body, nullptr, false);
  if (parsed.is_discarded()) throw NakamaError(ErrorKind::BadResponse, what + ": the answer is not JSON");
  co_return parsed;
}

engine::Task<> NakamaClient::RefreshIfNeeded(std::shared_ptr<Session> session) {
  // Without a refresh token there is nothing to trade, so the call goes ahead with the current
  // token.
  if (!_config.autoRefreshSession || !session || session->RefreshToken().empty()) co_return;
  // The session token is tested at a moment 300 seconds ahead (1300 when the clock reads 1000),
  // the refresh token at the present one. When the refresh token has expired too, no refresh is
  // tried and the server judges the old token.
  if (!session->IsExpired(Now() + kRefreshMarginSeconds) || session->IsRefreshExpired(Now())) co_return;
  co_await SessionRefresh(session);
}

// The path of all calls made for a session. If the refresh fails, its error ends the task and the
// request itself is not sent.
engine::Task<json> NakamaClient::Authorized(std::shared_ptr<Session> session, std::string method,
                                            std::string pathAndQuery, std::optional<json> body) {
  // Fails before anything is sent, in the same form as a server's 401, so callers can treat a
  // missing session like a rejected one.
  if (!session)
    throw NakamaError(ErrorKind::Api, method + " " + PathOf(pathAndQuery) + " failed: no session", 401, 16);
  co_await RefreshIfNeeded(session);
  // The token must be read after the refresh, which may have replaced it in this same session
  // object.
  co_return co_await Call(std::move(method), std::move(pathAndQuery), std::move(body), Auth::Bearer,
                          session->AuthToken(), _config.timeoutSeconds);
}

engine::Task<std::shared_ptr<Session>> NakamaClient::ReadSession(std::string method, std::string pathAndQuery,
                                                                 json body) {
  // Uses the server key, as no session exists yet.
  json answer = co_await Call(std::move(method), std::move(pathAndQuery), std::move(body), Auth::ServerKey,
                              {}, _config.timeoutSeconds);
  co_return SessionFrom(answer);
}

engine::Task<std::shared_ptr<Session>> NakamaClient::AuthenticateDevice(
    std::string id, std::optional<std::string> username, bool create,
    std::map<std::string, std::string> vars) {
  Query query("/v2/account/authenticate/device");
  // `create` is sent even when false; the user name only when given. The id and vars go in the
  // body, giving for example "/v2/account/authenticate/device?create=true&username=ann".
  query.Add("create", create ? "true" : "false");
  if (username) query.Add("username", *username);
  json body = json::object();
  body["id"] = id;
  if (!vars.empty()) body["vars"] = vars;
  co_return co_await ReadSession("POST", query.str(), std::move(body));
}

engine::Task<std::shared_ptr<Session>> NakamaClient::SessionRefresh(std::shared_ptr<Session> session,
                                                                    std::map<std::string, std::string> vars) {
  if (!session || session->RefreshToken().empty())
    throw NakamaError(ErrorKind::Api, "POST /v2/account/session/refresh failed: no refresh token", 401, 16);
  json body = json::object();
  body["token"] = session->RefreshToken();
  if (!vars.empty()) body["vars"] = vars;
  // Goes to Call and not Authorized, which would ask for a refresh again and come back here
  // without end.
  json answer = co_await Call("POST", "/v2/account/session/refresh", std::move(body), Auth::ServerKey, {},
                              _config.timeoutSeconds);
  // SessionFrom throws when the answer holds no token, so a bad answer leaves the old session as
  // it was.
  auto fresh = SessionFrom(answer);
  // Changes the caller's object instead of handing out the new one, so calls that share this
  // session pick up the new tokens.
  session->Update(fresh->AuthToken(), fresh->RefreshToken());
  co_return session;
}

engine::Task<ApiAccount> NakamaClient::GetAccount(std::shared_ptr<Session> session) {
  json answer = co_await Authorized(session, "GET", "/v2/account", std::nullopt);
  co_return Parse<ApiAccount>(answer, "GET /v2/account");
}

engine::Task<> NakamaClient::UpdateAccount(std::shared_ptr<Session> session, ApiAccountUpdate update) {
  // The answer's content is ignored; finishing without an error is the success signal.
  co_await Authorized(session, "PUT", "/v2/account", ToJson(update));
}

engine::Task<ApiRpc> NakamaClient::Rpc(std::shared_ptr<Session> session, std::string id,
                                       std::string payload) {
  // The gateway takes the payload as a JSON string holding the procedure's text.
  json answer = co_await Authorized(session, "POST", "/v2/rpc/" + net::UrlEncode(id), json(payload));
  ApiRpc rpc = Parse<ApiRpc>(answer, "POST /v2/rpc");
  // An answer may omit the id; the requested one fills in, so the result names its procedure.
  if (rpc.id.empty()) rpc.id = id;
  co_return rpc;
}

engine::Task<std::vector<ApiStorageObjectAck>> NakamaClient::WriteStorageObjects(
    std::shared_ptr<Session> session, std::vector<ApiWriteStorageObject> objects) {
  // Started as an array because a default json value is null: with no objects the body would
  // otherwise hold null instead of [].
  json list = json::array();
  for (const auto& object : objects) list.push_back(ToJson(object));
  json body = json::object();
  body["objects"] = std::move(list);
  json answer = co_await Authorized(session, "PUT", "/v2/storage", std::move(body));
  std::vector<ApiStorageObjectAck> acks;
  try {
    // Thrown inside the try so that the catch below turns it into BadResponse, like a failing
    // item.
    if (!answer.is_object()) throw std::invalid_argument("not an object");
    // Missing acks give an empty result, not an error, so a caller that needs one per object must
    // compare the counts.
    if (auto it = answer.find("acks"); it != answer.end() && it->is_array())
      for (const auto& item : *it) {
        ApiStorageObjectAck ack;
        FromJson(item, ack);
        acks.push_back(std::move(ack));
      }
  } catch (const std::exception& e) {
    throw NakamaError(ErrorKind::BadResponse, std::string("PUT /v2/storage: unreadable answer: ") + e.what());
  }
  co_return acks;
}

engine::Task<std::vector<ApiStorageObject>> NakamaClient::ReadStorageObjects(
    std::shared_ptr<Session> session, std::vector<ApiReadStorageObjectId> ids) {
  json list = json::array();
  for (const auto& id : ids) list.push_back(ToJson(id));
  json body = json::object();
  body["object_ids"] = std::move(list);
  json answer = co_await Authorized(session, "POST", "/v2/storage", std::move(body));
  // The list's cursor is dropped; only the objects are returned.
  co_return Parse<ApiStorageObjectList>(answer, "POST /v2/storage").objects;
}

engine::Task<> NakamaClient::DeleteStorageObjects(std::shared_ptr<Session> session,
                                                  std::vector<ApiDeleteStorageObjectId> ids) {
  json list = json::array();
  for (const auto& id : ids) list.push_back(ToJson(id));
  json body = json::object();
  body["object_ids"] = std::move(list);
  co_await Authorized(session, "PUT", "/v2/storage/delete", std::move(body));
}

engine::Task<ApiStorageObjectList> NakamaClient::ListStorageObjects(std::shared_ptr<Session> session,
                                                                    std::string collection,
                                                                    std::string userId, int limit,
                                                                    std::string cursor) {
  Query query("/v2/storage/" + net::UrlEncode(collection));
  // `limit` is sent as given, with no range check here. An empty cursor asks for the first page;
  // pass the returned one to get the next.
  query.AddIfSet("user_id", userId).Add("limit", std::to_string(limit)).AddIfSet("cursor", cursor);
  json answer = co_await Authorized(session, "GET", query.str(), std::nullopt);
  co_return Parse<ApiStorageObjectList>(answer, "GET /v2/storage");
}

engine::Task<ApiLeaderboardRecordList> NakamaClient::ListLeaderboardRecords(std::shared_ptr<Session> session,
                                                                            std::string leaderboardId,
                                                                            std::vector<std::string> ownerIds,
                                                                            int limit, std::string cursor,
                                                                            std::optional<int64_t> expiry) {
  Query query("/v2/leaderboard/" + net::UrlEncode(leaderboardId));
  // One parameter per owner: a and b give "?owner_ids=a&owner_ids=b&limit=100". With no owners,
  // `limit` comes first and takes the '?'.
  for (const auto& owner : ownerIds) query.Add("owner_ids", owner);
  query.Add("limit", std::to_string(limit)).AddIfSet("cursor", cursor).Add("expiry", expiry);
  json answer = co_await Authorized(session, "GET", query.str(), std::nullopt);
  co_return Parse<ApiLeaderboardRecordList>(answer, "GET /v2/leaderboard");
}

engine::Task<ApiLeaderboardRecord> NakamaClient::WriteLeaderboardRecord(std::shared_ptr<Session> session,
                                                                        std::string leaderboardId,
                                                                        ApiWriteRecord record) {
  // The board is named in the path alone; ToJson supplies the scores and, when set, the metadata
  // and operator.
  json answer = co_await Authorized(session, "POST", "/v2/leaderboard/" + net::UrlEncode(leaderboardId),
                                    ToJson(record));
  co_return Parse<ApiLeaderboardRecord>(answer, "POST /v2/leaderboard");
}

engine::Task<> NakamaClient::DeleteLeaderboardRecord(std::shared_ptr<Session> session,
                                                     std::string leaderboardId) {
  co_await Authorized(session, "DELETE", "/v2/leaderboard/" + net::UrlEncode(leaderboardId), std::nullopt);
}

engine::Task<ApiTournamentList> NakamaClient::ListTournaments(
    std::shared_ptr<Session> session, std::optional<int> categoryStart, std::optional<int> categoryEnd,
    std::optional<int64_t> startTime, std::optional<int64_t> endTime, int limit, std::string cursor) {
  Query query("/v2/tournament");
  // Each bound is tested for presence, so a first category of 0 with no other bound gives
  // "?category_start=0&limit=100".
  query.Add("category_start", categoryStart)
      .Add("category_end", categoryEnd)
      .Add("start_time", startTime)
      .Add("end_time", endTime)
      .Add("limit", std::to_string(limit))
      .AddIfSet("cursor", cursor);
  json answer = co_await Authorized(session, "GET", query.str(), std::nullopt);
  co_return Parse<ApiTournamentList>(answer, "GET /v2/tournament");
}

engine::Task<> NakamaClient::JoinTournament(std::shared_ptr<Session> session, std::string tournamentId) {
  // Nothing needs saying beyond the path, but an empty JSON object is sent rather than no body.
  co_await Authorized(session, "POST", "/v2/tournament/" + net::UrlEncode(tournamentId) + "/join",
                      json::object());
}

engine::Task<ApiLeaderboardRecord> NakamaClient::WriteTournamentRecord(std::shared_ptr<Session> session,
                                                                       std::string tournamentId,
                                                                       ApiWriteRecord record) {
  json answer =
      co_await Authorized(session, "POST", "/v2/tournament/" + net::UrlEncode(tournamentId), ToJson(record));
  // Tournament results come in the same record type as leaderboard ones.
  co_return Parse<ApiLeaderboardRecord>(answer, "POST /v2/tournament");
}

engine::Task<ApiTournamentRecordList> NakamaClient::ListTournamentRecords(std::shared_ptr<Session> session,
                                                                          std::string tournamentId,
                                                                          std::vector<std::string> ownerIds,
                                                                          int limit, std::string cursor,
                                                                          std::optional<int64_t> expiry) {
  Query query("/v2/tournament/" + net::UrlEncode(tournamentId));
  for (const auto& owner : ownerIds) query.Add("owner_ids", owner);
  query.Add("limit", std::to_string(limit)).AddIfSet("cursor", cursor).Add("expiry", expiry);
  json answer = co_await Authorized(session, "GET", query.str(), std::nullopt);
  // ApiTournamentRecordList is an alias, so this runs the leaderboard list's reader.
  co_return Parse<ApiTournamentRecordList>(answer, "GET /v2/tournament");
}

engine::Task<> NakamaClient::Healthcheck(double timeoutSeconds) {
  // Skips Authorized, so it needs no session and causes no refresh. A status outside 2xx or an
  // answer that is not JSON fails it too.
  co_await Call("GET", "/healthcheck", std::nullopt, Auth::None, {}, timeoutSeconds);
}

std::unique_ptr<NakamaSocket> NakamaClient::NewSocket() const {
  // The socket is given the address and the shared HTTP client, but no session.
  return std::make_unique<NakamaSocket>(BaseUrl(), _http);
}

}  // namespace platform::nakama
