#include "tools/devserver/event_server.h"

#include <httplib.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <utility>

#include "tools/devserver/clock.h"
#include "tools/devserver/crypto.h"
#include "tools/devserver/http_helpers.h"
#include "tools/devserver/tls_identity.h"

namespace devserver {
namespace {

void Reply(httplib::Response& res, int status, const nlohmann::json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

// Loads the PEM chain and key into the server's TLS context.
bool UseIdentity(SSL_CTX& context, const std::string& certPem, const std::string& keyPem) {
  // The BIO reads the string's own memory without copying it, so certPem must stay unchanged until
  // the BIO is freed.
  BIO* certs = BIO_new_mem_buf(certPem.data(), int(certPem.size()));
  // The first certificate in the text is the server's own; those after it are added as its chain,
  // in the order they appear.
  X509* leaf = PEM_read_bio_X509(certs, nullptr, nullptr, nullptr);
  bool ok = leaf && SSL_CTX_use_certificate(&context, leaf) == 1;
  // The context holds a reference of its own after a successful call, so this one is released
  // either way; freeing null does nothing.
  X509_free(leaf);
  while (ok) {
    X509* intermediate = PEM_read_bio_X509(certs, nullptr, nullptr, nullptr);
    // Reading past the last certificate returns null, which is the normal end of the chain.
    if (!intermediate) break;
    ok = SSL_CTX_add_extra_chain_cert(&context, intermediate) == 1;  // takes ownership when it succeeds
    if (!ok) X509_free(intermediate);
  }
  BIO_free(certs);
  BIO* keyText = BIO_new_mem_buf(keyPem.data(), int(keyPem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(keyText, nullptr, nullptr, nullptr);
  // The key is checked against the certificate loaded above, so the certificate has to come first.
  // Testing ok at the front keeps an earlier failure from being overwritten.
  ok = ok && key && SSL_CTX_use_PrivateKey(&context, key) == 1 && SSL_CTX_check_private_key(&context) == 1;
  EVP_PKEY_free(key);
  BIO_free(keyText);
  SSL_CTX_set_min_proto_version(&context, TLS1_2_VERSION);
  return ok;
}

// A missing field and one of another type look the same to the caller. An empty string counts as
// present, so a record with empty Data is accepted.
std::optional<std::string> StringOf(const nlohmann::json& body, const char* name) {
  auto it = body.find(name);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

struct EventServer::Impl {
  explicit Impl(EventServerConfig cfg) : config(std::move(cfg)) {
    // Certificate and key only work as a pair, so when either is missing both are replaced. Only
    // this branch fills caPem.
    if (config.certPem.empty() || config.keyPem.empty()) {
      TlsIdentity identity = TlsIdentity::Make();
      caPem = identity.caPem;
      config.certPem = identity.certPem;
      config.keyPem = identity.keyPem;
    }
    // The constructor runs this callback at once, so config must be final by now. A false result
    // leaves the server invalid, which the next check turns into an exception.
    server = std::make_unique<httplib::SSLServer>(
        [this](SSL_CTX& context) { return UseIdentity(context, config.certPem, config.keyPem); });
    if (!server->is_valid()) throw std::runtime_error("the event server's certificate or key cannot be used");
    Routes();
  }

  // The login number is copied into each record sent with the token. The expiry is in seconds of
  // the server's own clock, so AdvanceClock can make tokens expire.
  struct Token {
    int login = 0;
    int64_t expiresAt = 0;
  };

  void Routes() {
    // Recorded before the answer goes out, so a client that has its answer finds the request in the log.
    server->set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      RequestLogEntry entry{req.method, req.path, "", res.status, ""};
      if (config.verbose) std::cerr << "eventserver: " << FormatLogLine(entry) << std::endl;
      controls.Record(std::move(entry));
      // Published after the request is in the log, so a test that sees the record finds its request.
      if (auto& record = TakenRecord()) {
        Keep(std::move(*record));
        // Moving the value out leaves the optional set, so without the reset the next request on
        // this thread would publish an emptied record.
        record.reset();
      }
    });
    server->Post(config.loginRoute, [this](const httplib::Request& req, httplib::Response& res) {
      if (!Faulted(req, res)) Login(req, res);
    });
    server->Post(config.replacingRoute, [this](const httplib::Request& req, httplib::Response& res) {
      if (!Faulted(req, res)) TakeRecord(req, res, false);
    });
    server->Post(config.repeatingRoute, [this](const httplib::Request& req, httplib::Response& res) {
      if (!Faulted(req, res)) TakeRecord(req, res, true);
    });
  }

  // Applied in the handlers rather than before routing: httplib reads a request's body only after its
  // pre-routing step, so an answer given there would leave the body to be read as the next request on a
  // kept-alive connection.
  bool Faulted(const httplib::Request& req, httplib::Response& res) {
    auto fault = controls.TakeFault(req.method, req.path);
    if (!fault) return false;
    if (fault->delay.count() > 0 && !controls.Sleep(fault->delay)) {
      Reply(res, 503, {{"error", "server stopping"}});
      return true;
    }
    if (fault->status != 0) {
      Reply(res, fault->status, {{"error", "fault injected by the test controls"}});
      return true;
    }
    // Every kind of corruption gives the same cut-off body here.
    if (fault->corruption != Corruption::kNone) {
      res.status = 200;
      res.set_content(R"({"cut short)", "application/json");
      return true;
    }
    // Also reached after a fault that only delays, so the real handler then answers, just later.
    return false;
  }

  void Login(const httplib::Request& req, httplib::Response& res) {
    // Without exceptions, broken text parses to a discarded value that is not an object, so it
    // ends in the same 400 as missing fields.
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    auto user = body.is_object() ? StringOf(body, "Username") : std::nullopt;
    auto password = body.is_object() ? StringOf(body, "Password") : std::nullopt;
    if (!user || !password) return Reply(res, 400, {{"error", "Username and Password are required"}});
    if (!ConstantTimeEquals(*user, config.projName) || !ConstantTimeEquals(*password, config.password))
      return Reply(res, 401, {{"error", "invalid credentials"}});
    std::lock_guard lock(mutex);
    // Only successful logins reach the counter, and the first is number 1. With the default
    // lifetime of 3600 seconds, a login at second 1000 expires at 4600.
    Token token{++logins, clock.NowSeconds() + config.tokenLifetime.count()};
    std::string text = RandomHex(24);
    // Earlier tokens stay in the map, so several logins can be in use side by side.
    tokens[text] = token;
    nlohmann::json answer = nlohmann::json::object();
    answer["accessToken"] = text;
    // The override changes only what the client is told; TakeRecord still checks the real
    // expiresAt.
    answer["expiresAtUtc"] = expiryText ? *expiryText : Timestamp(token.expiresAt);
    answer["tokenType"] = "Bearer";
    Reply(res, 200, answer);
  }

  void TakeRecord(const httplib::Request& req, httplib::Response& res, bool repeating) {
    // Emptied first, so that every early return below leaves nothing for the post-routing step to
    // publish.
    TakenRecord().reset();
    const std::string authorization = req.get_header_value("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    if (authorization.rfind(kBearer, 0) != 0)
      return Reply(res, 401, {{"error", "a bearer token is required"}});
    const std::string text = authorization.substr(kBearer.size());
    // Held until the handler returns, because the token's entry is read again when the record is
    // built. Keep locks the same mutex, but only after that.
    std::lock_guard lock(mutex);
    auto token = tokens.find(text);
    // A token is already expired in its last second: with expiresAt 4600 it works at 4599 and is
    // refused at 4600.
    if (token == tokens.end() || token->second.expiresAt <= clock.NowSeconds())
      return Reply(res, 401, {{"error", "the token is unknown or expired"}});
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (!body.is_object()) return Reply(res, 400, {{"error", "the body is not a JSON object"}});
    auto eventId = StringOf(body, "EventId");
    auto userId = StringOf(body, "UserId");
    auto data = StringOf(body, "Data");
    if (!eventId || !userId || !data)
      return Reply(res, 400, {{"error", "EventId, UserId and Data are required"}});
    TakenRecord() = EventRecord{repeating, *eventId, *userId, *data, token->second.login};
    Reply(res, 200, nlohmann::json::object());
  }

  // The record taken by the request this connection's thread is answering.
  static std::optional<EventRecord>& TakenRecord() {
    // Requests answered in parallel each have their own slot, so it needs no lock.
    thread_local std::optional<EventRecord> record;
    return record;
  }

  void Keep(EventRecord record) {
    std::lock_guard lock(mutex);
    // Copied here because the record is moved into one of the two stores below.
    received.push_back(record);
    if (record.repeating) {
      kept.push_back(std::move(record));
    } else {
      // The key is copied out before the record is moved. Two records for the same event and user
      // leave only the second in replaced, while received holds both.
      std::pair<std::string, std::string> key{record.eventId, record.userId};
      replaced[key] = std::move(record);
    }
  }

  EventServerConfig config;
  std::string caPem;
  Clock clock;
  TestControls controls;
  std::unique_ptr<httplib::SSLServer> server;
  std::thread thread;
  int port = 0;

  // Guards the fields declared below it.
  mutable std::mutex mutex;
  int logins = 0;
  std::map<std::string, Token> tokens;
  std::optional<std::string> expiryText;
  std::vector<EventRecord> received;
  std::vector<EventRecord> kept;  // the repeating ones
  std::map<std::pair<std::string, std::string>, EventRecord> replaced;
};

EventServer::EventServer(EventServerConfig config) : _impl(std::make_unique<Impl>(std::move(config))) {}

EventServer::~EventServer() {
  Stop();
}

int EventServer::Start(int port) {
  if (_impl->thread.joinable()) return _impl->port;
  auto& server = *_impl->server;
  int bound =
      port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
  _impl->port = bound;
  // The lambda refers to the server object that _impl owns, not to the local name, so it stays
  // valid after Start returns.
  _impl->thread = std::thread([&server] { server.listen_after_bind(); });
  // A stop before the accept loop runs would have no effect, so Start returns only once it does,
  // or throws after 5000 waits of 1 ms.
  for (int waited = 0; !server.is_running(); ++waited) {
    if (waited > 5000) throw std::runtime_error("the event server did not start serving");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return bound;
}

void EventServer::Stop() {
  if (!_impl->thread.joinable()) return;
  // Wakes requests that sleep in a fault's delay, which the join would otherwise wait for.
  _impl->controls.Stop();
  _impl->server->stop();
  _impl->thread.join();
}

int EventServer::Port() const {
  return _impl->port;
}
const std::string& EventServer::CaPem() const {
  return _impl->caPem;
}
void EventServer::AddFault(RouteFault fault) {
  _impl->controls.AddFault(std::move(fault));
}
void EventServer::ClearFaults() {
  _impl->controls.ClearFaults();
}
std::vector<RequestLogEntry> EventServer::Requests() const {
  return _impl->controls.Requests();
}
void EventServer::ClearRequests() {
  _impl->controls.ClearRequests();
}
std::vector<EventRecord> EventServer::Received() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->received;
}
std::vector<EventRecord> EventServer::Kept() const {
  std::lock_guard lock(_impl->mutex);
  std::vector<EventRecord> all;
  // Replacing records come first, sorted by event and then user; the repeating ones follow in
  // arrival order.
  for (const auto& [key, record] : _impl->replaced) all.push_back(record);
  all.insert(all.end(), _impl->kept.begin(), _impl->kept.end());
  return all;
}
int EventServer::Logins() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->logins;
}
// Passing nullopt brings back the real expiry for later logins; answers already sent are
// unaffected.
void EventServer::SetExpiryText(std::optional<std::string> text) {
  std::lock_guard lock(_impl->mutex);
  _impl->expiryText = std::move(text);
}
void EventServer::AdvanceClock(std::chrono::seconds by) {
  _impl->clock.Advance(by);
}

}  // namespace devserver
