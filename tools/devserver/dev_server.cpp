#include "tools/devserver/dev_server.h"

#include <iostream>
#include <stdexcept>
#include <thread>

#include "tools/devserver/api_context.h"
#include "tools/devserver/crypto.h"
#include "tools/devserver/http_helpers.h"
#include "tools/devserver/http_server.h"
#include "tools/devserver/schema.h"
#include "tools/devserver/web_socket.h"
#include "tools/devserver/yalda_event.h"

namespace devserver {
namespace {

// Requests above Nakama's default limit fail here as they would there.
constexpr size_t kMaxRequestBytes = 262144;
// httplib keeps a pool thread on a connection while it stays open, so this also limits how many
// connections are served at once; later ones wait in the pool's queue.
constexpr size_t kServingThreads = 32;

// A search that may only start at position 0 is a prefix test: "/devserver/x" passes,
// "/v2/devserver/" and "/devserver" without its closing slash do not.
bool IsAdminPath(const std::string& path) {
  return path.rfind("/devserver/", 0) == 0;
}

std::string NewSigningKey() {
  return RandomHex(32);
}

// Kept in the database so that sessions outlive a restart of a server with a database file.
std::string SigningKey(Database& db, const char* name) {
  // The tables must exist before a setting can be read. This runs once per key, so CreateSchema
  // has to accept a database that already has them.
  CreateSchema(db);
  return LoadOrCreateSetting(db, name, NewSigningKey);
}

}  // namespace

struct DevServer::Impl {
  explicit Impl(DevServerConfig cfg)
      : config(std::move(cfg)),
        db(config.dbPath),
        tokens(SigningKey(db, "session_key"), SigningKey(db, "refresh_key")),
        accounts(db, clock),
        storage(db, clock),
        leaderboards(db, clock),
        procedures(config, db, clock, accounts, storage, leaderboards),
        tournamentResults(config, leaderboards, storage),
        ctx{config, clock, tokens, accounts, storage, leaderboards, procedures, controls, tournamentResults},
        webSocket(
            [this](std::string_view token) -> std::optional<std::string> {
              auto claims = CheckSessionToken(token, ctx);
              return claims ? std::optional<std::string>(claims->userId) : std::nullopt;
            },
            controls, [this](RequestLogEntry entry) { Record(std::move(entry)); }),
        http([this](SocketStream& stream, const std::function<bool()>& stopping) {
          webSocket.Serve(stream, stopping);
        }) {
    // Runs at each start, also on a database file from an earlier run, so tournaments that already
    // exist must be accepted here.
    for (const auto& tournament : config.tournaments) leaderboards.EnsureTournament(tournament);
    WriteRunningYaldaEvent(storage, clock, config.yalda);
    Routes();
  }

  // HTTP requests and the WebSocket endpoint both log through here. The line is printed first
  // because the entry is moved away afterwards.
  void Record(RequestLogEntry entry) {
    if (config.verbose) std::cerr << "devserver: " << FormatLogLine(entry) << std::endl;
    controls.Record(std::move(entry));
  }

  void Routes() {
    // httplib takes ownership of the returned pool and deletes it when listening ends.
    http.new_task_queue = [] { return new httplib::ThreadPool(kServingThreads); };
    http.set_payload_max_length(kMaxRequestBytes);
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      // Cleared before anything else, or the user id or corruption mark noted for an earlier
      // request could leak into this one.
      CurrentRequestNotes() = {};
      // Decided before TakeFault, so a call that manages faults neither uses one up nor is hit by
      // it.
      if (IsAdminPath(req.path)) return httplib::Server::HandlerResponse::Unhandled;
      auto fault = controls.TakeFault(req.method, req.path);
      if (!fault) return httplib::Server::HandlerResponse::Unhandled;
      // A fault answers before httplib reads the request's body, which would then be taken for the
      // next request on the connection; the client must not reuse it.
      res.set_header("Connection", "close");
      // The delay combines with what follows: a fault with a delay and status 503 sleeps, then
      // answers 503, while one with a delay alone goes on to the real route. Sleep returns false
      // when the server is stopping.
      if (fault->delay.count() > 0 && !controls.Sleep(fault->delay)) {
        SendError(res, Code::kUnavailable, "Server stopping");
        return httplib::Server::HandlerResponse::Handled;
      }
      if (fault->status != 0) {
        res.status = fault->status;
        res.set_content(ErrorBody(CodeOfHttpStatus(fault->status), "Fault injected by the test controls"),
                        "application/json");
        return httplib::Server::HandlerResponse::Handled;
      }
      // A corrupted RPC payload is only marked here and the request runs on to its handler. On
      // other paths the same corruption falls into the next branch and gets the cut-off body.
      if (fault->corruption == Corruption::kPayload && req.path.rfind("/v2/rpc/", 0) == 0) {
        CurrentRequestNotes().corruptPayload = true;
      } else if (fault->corruption != Corruption::kNone) {
        // The client sees a success status and fails only when it parses the unfinished JSON.
        res.status = 200;
        res.set_content(R"({"cut short)", "application/json");
        return httplib::Server::HandlerResponse::Handled;
      }
      return httplib::Server::HandlerResponse::Unhandled;
    });
    // Recorded before the answer goes out, so a client that has its answer finds the request in the log.
    http.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      // The unread body of a faulted request, parsed as if it were the next one: not a request at all.
      if (IsAdminPath(req.path) || req.method.empty()) return;
      // The query comes from the URL alone: httplib also files form-encoded bodies under params.
      size_t question = req.target.find('?');
      // The view points into req.target without copying it. The target "/v2/account?a=1" gives
      // "a=1", and one without a question mark gives an empty query.
      std::string_view query =
          question == std::string::npos ? "" : std::string_view(req.target).substr(question + 1);
      Record(
          {req.method, req.path, RedactedQuery(ParseQuery(query)), res.status, CurrentRequestNotes().userId});
    });
    http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&,
                                                                   httplib::Response& res) {
      // Routing misses and refusals by httplib itself get Nakama's error body; handlers' answers keep theirs.
      if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
      // The code follows the status, but every status except 404 shares the one text, such as 413
      // for a body above the size limit.
      Code code = CodeOfHttpStatus(res.status);
      res.set_content(ErrorBody(code, res.status == 404 ? "Not Found" : "Bad Request"), "application/json");
      return httplib::Server::HandlerResponse::Handled;
    }));

    http.Get("/healthcheck", [](const httplib::Request&, httplib::Response& res) {
      SendJson(res, nlohmann::json::object());
    });
    http.Get("/", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    RegisterAccountApi(http, ctx);
    RegisterStorageApi(http, ctx);
    RegisterLeaderboardApi(http, ctx);
    RegisterRpcApi(http, ctx);
    RegisterAdminApi(http, ctx);
  }

  // Members are constructed in this order whatever the initialiser list says, and destroyed in
  // reverse. config comes first because the initialisers after it read it, and db and clock
  // precede the services built on them.
  DevServerConfig config;
  Clock clock;
  Database db;
  SessionTokens tokens;
  Accounts accounts;
  StorageObjects storage;
  Leaderboards leaderboards;
  GameProcedures procedures;
  TestControls controls;
  TournamentResults tournamentResults;
  ApiContext ctx;
  WebSocketEndpoint webSocket;
  HttpServer http;
  std::thread thread;
  // Stays 0 until a bind succeeds; Stop leaves it unchanged.
  int port = 0;
};

DevServer::DevServer(DevServerConfig config) : _impl(std::make_unique<Impl>(std::move(config))) {}

DevServer::~DevServer() {
  Stop();
}

int DevServer::Start(int port) {
  // A second call while serving ignores its argument and returns the port in use.
  if (_impl->thread.joinable()) return _impl->port;
  // One bind call returns a port or a negative number, the other a bool, so the bool is turned
  // into the port or -1 for a single check below.
  int bound = port == 0 ? _impl->http.bind_to_any_port("127.0.0.1")
                        : (_impl->http.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
  _impl->port = bound;
  _impl->thread = std::thread([this] { _impl->http.listen_after_bind(); });
  // stop() only takes effect once the accept loop runs, so wait for it.
  for (int waited = 0; !_impl->http.is_running(); ++waited) {
    if (waited > 5000) throw std::runtime_error("the server did not start serving");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return bound;
}

void DevServer::Stop() {
  if (!_impl->thread.joinable()) return;
  // Requests sleeping in a fault's delay are released first, since the join waits for the serving
  // threads and would otherwise sit out those delays.
  _impl->controls.Stop();
  _impl->http.BeginStop();
  _impl->http.stop();
  _impl->thread.join();
}

int DevServer::Port() const {
  return _impl->port;
}
const DevServerConfig& DevServer::Config() const {
  return _impl->config;
}
void DevServer::AddFault(RouteFault fault) {
  _impl->controls.AddFault(std::move(fault));
}
void DevServer::ClearFaults() {
  _impl->controls.ClearFaults();
}
std::vector<RequestLogEntry> DevServer::Requests() const {
  return _impl->controls.Requests();
}
void DevServer::ClearRequests() {
  _impl->controls.ClearRequests();
}
void DevServer::AdvanceClock(std::chrono::seconds by) {
  _impl->clock.Advance(by);
}

void DevServer::SetShouldFetchData(const std::string& userId, bool value) {
  _impl->procedures.SetShouldFetchData(userId, value);
}

std::optional<std::string> DevServer::PendingOneTimeCode(const std::string& phone) const {
  return _impl->procedures.PendingOneTimeCode(phone);
}

bool DevServer::HasAccount(const std::string& userId) const {
  return _impl->accounts.Find(userId).has_value();
}

int DevServer::PublishYaldaResults() {
  // The namespace is spelled out because the plain name would find this member function, not the
  // free one.
  return devserver::PublishYaldaResults(_impl->storage, _impl->leaderboards, _impl->config.yalda);
}

void DevServer::WriteSystemObject(const std::string& collection, const std::string& key,
                                  const std::string& valueJson, int permissionRead, int permissionWrite) {
  _impl->storage.Write(kSystemUserId, {{collection, key, valueJson, "", permissionRead, permissionWrite}},
                       true);
}

}  // namespace devserver
