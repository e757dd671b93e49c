/*
 * Runs HTTP exchanges on one curl multi handle and drives the WebSockets that share it. Send sets
 * up a Transfer, lists it in _transfers, makes sure the pump task runs and waits on the transfer's
 * completion source. Once per frame Pump lets curl work, matches finished handles to their
 * transfer or socket, completes them and then advances the sockets. Drop is the one place where a
 * transfer's curl resources are released, whether it finished, was abandoned or lost its client.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <optional>

#include "platform/engine/completion_source.h"
#include "platform/engine/outside_wait.h"
#include "platform/net/web_socket.h"

namespace platform::net {

namespace {

// Several clients may be created in one process, but curl's global setup has to run once, before
// the first handle is made.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Loads the extra CA file into the store curl has already filled from the system's trust store, so the
// file adds to the system's anchors instead of replacing them (as CURLOPT_CAINFO would).
CURLcode AddExtraCa(CURL*, void* sslContext, void* path) {
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  const auto* file = static_cast<const std::string*>(path);
  // An unreadable file fails the TLS connection instead of quietly going on with the system's
  // anchors alone.
  if (!store || X509_STORE_load_file(store, file->c_str()) != 1) return CURLE_SSL_CACERT_BADFILE;
  return CURLE_OK;
}

// curl takes a return value other than the size it passed as a write error and aborts the
// transfer, so the full count is returned.
size_t AppendBody(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

size_t ReadHeader(char* data, size_t size, size_t count, void* out) {
  auto* headers = static_cast<std::vector<HttpHeader>*>(out);
  std::string_view line(data, size * count);
  // Each status line starts the headers of a new answer (after a 100 Continue, say).
  if (line.starts_with("HTTP/")) {
    headers->clear();
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
    // The blank line that ends the headers has no colon and is skipped. The line's trailing CR LF
    // goes with the value's other outer whitespace.
    headers->push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
  }
  return size * count;
}

// The URL without its query or fragment: tokens and keys may travel there, and this goes into messages.
std::string Describe(const std::string& url) {
  size_t cut = url.find_first_of("?#");
  return cut == std::string::npos ? url : url.substr(0, cut);
}

// Zero, negative and NaN all give 1, because curl reads a limit of 0 as no limit of the caller's.
// Fractions round up (0.0005 s becomes 1 ms), and the cap of one day, 86,400,000 ms, keeps the
// value within a 32-bit long.
long Milliseconds(double seconds) {
  if (!(seconds > 0)) return 1;
  return static_cast<long>(std::min(std::ceil(seconds * 1000), 24.0 * 3600 * 1000));
}

}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  for (const auto& header : headers) {
    // The sizes must match first: std::equal walks the length of name and would read past a
    // shorter header name.
    if (header.name.size() == name.size() &&
        std::equal(name.begin(), name.end(), header.name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return header.value;
  }
  return std::nullopt;
}

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // The high and the low four bits become one hex digit each: a space, 0x20, turns into "%20",
      // and '+', 0x2B, into "%2B".
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// curl keeps raw pointers into this object (error buffer, body, response), so it lives behind a
// shared_ptr at a fixed address until Drop has freed the handle.
struct HttpClient::Transfer {
  HttpClient* client = nullptr;  // null once finished or dropped
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::optional<engine::OutsideWait> waiting;  // while the exchange is in flight
  std::string method;
  std::string target;  // the URL without its query, for messages
  std::string body;
  HttpResponse response;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  engine::CompletionSource<HttpResponse> done;
};

HttpClient::HttpClient(HttpSettings settings) : _settings(std::move(settings)) {
  InitCurlOnce();
  _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  // The pump stops first, so that it cannot run again on a client being torn down.
  _pump.Cancel();
  // Fail and Drop erase from _sockets and _transfers, so both loops walk copies. Every handle has
  // to leave the multi handle before curl_multi_cleanup.
  for (WebSocketConnection* socket : std::vector<WebSocketConnection*>(_sockets)) {
    socket->Fail(HttpErrorKind::Canceled, "the HTTP client was closed");
    // Keeps the socket's later Release, from its destructor for one, away from the destroyed
    // client.
    socket->_client = nullptr;
  }
  for (auto& transfer : std::vector<std::shared_ptr<Transfer>>(_transfers)) {
    Drop(*transfer);
    transfer->done.SetException(
        std::make_exception_ptr(HttpError(HttpErrorKind::Canceled, "the HTTP client was closed")));
  }
  curl_multi_cleanup(_multi);
}

void HttpClient::ApplyCommonOptions(void* easy) const {
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!_settings.extraCaFile.empty()) {
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &AddExtraCa);
    // curl stores this address, not the text, so the settings have to outlive the handles.
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &_settings.extraCaFile);
  }
}

engine::Task<HttpResponse> HttpClient::Send(HttpRequest request) {
  auto transfer = std::make_shared<Transfer>();
  transfer->method = request.method;
  transfer->target = Describe(request.url);
  transfer->body = std::move(request.body);
  CURL* easy = transfer->easy = curl_easy_init();
  if (!easy) throw HttpError(HttpErrorKind::Transport, "cannot start an HTTP exchange");

  ApplyCommonOptions(easy);
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(request.timeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->response.body);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &ReadHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer->response.headers);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  if (request.method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    if (request.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    // A body-less DELETE or HEAD sends no body at all; the other methods send one, empty or not.
    if (!transfer->body.empty() || (request.method != "DELETE" && request.method != "HEAD")) {
      // curl does not copy the body, which is why it was moved into the transfer first.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    }
    // Without this curl would wait for the body that a HEAD answer's Content-Length announces but
    // does not carry.
    if (request.method == "HEAD") curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  }
  // No "Expect: 100-continue" round trip for larger bodies.
  transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
  for (const auto& header : request.headers)
    transfer->headerList =
        curl_slist_append(transfer->headerList, (header.name + ": " + header.value).c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

  // The transfer is registered before curl gets the handle, so that Drop can undo everything if
  // adding it fails.
  transfer->client = this;
  transfer->waiting.emplace();
  _transfers.push_back(transfer);
  if (curl_multi_add_handle(_multi, easy) != CURLM_OK) {
    Drop(*transfer);
    throw HttpError(HttpErrorKind::Transport, "cannot start an HTTP exchange");
  }

  // Ends the exchange when this flow stops waiting before the answer came.
  class AbortIfAbandoned {
   public:
    explicit AbortIfAbandoned(std::shared_ptr<Transfer> transfer) : _transfer(std::move(transfer)) {}
    ~AbortIfAbandoned() {
      // client is null once Pump or the client's destructor has dropped the transfer, so the guard
      // acts only on an exchange still in flight and does not reach for a client that is gone.
      if (_transfer->client) _transfer->client->Drop(*_transfer);
    }

   private:
    std::shared_ptr<Transfer> _transfer;
  };
  AbortIfAbandoned guard(transfer);
  EnsurePumping();
  co_return co_await transfer->done.Task();
}

// The handle leaves the multi handle before its cleanup, and the header list is freed after the
// handle that refers to it. Erasing comes last because it gives up the list's reference; callers
// hold their own shared_ptr, so the transfer outlives the call.
void HttpClient::Drop(Transfer& transfer) {
  if (transfer.easy) {
    curl_multi_remove_handle(_multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }
  if (transfer.headerList) {
    curl_slist_free_all(transfer.headerList);
    transfer.headerList = nullptr;
  }
  transfer.client = nullptr;
  transfer.waiting.reset();
  std::erase_if(_transfers, [&](const auto& t) { return t.get() == &transfer; });
}

bool HttpClient::HasWork() const {
  if (!_transfers.empty()) return true;
  return std::any_of(_sockets.begin(), _sockets.end(), [](const auto* s) { return s->_easy != nullptr; });
}

void HttpClient::EnsurePumping() {
  // One loop serves all exchanges, so a second is not started while the first still runs.
  if (!_pump.IsRunning()) _pump = engine::Spawn(PumpLoop());
}

engine::Task<> HttpClient::PumpLoop() {
  while (HasWork()) {
    Pump();
    // Checked again so that the task ends in the same frame as the last exchange, without waiting
    // for another one.
    if (!HasWork()) break;
    co_await engine::NextFrame();
  }
}

void HttpClient::Pump() {
  int running = 0;
  curl_multi_perform(_multi, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    CURLcode code = message->data.result;
    // A WebSocket's handle reports "done" as soon as it is connected, and it stays in the multi
    // handle for sending and receiving.
    auto socket = std::find_if(_sockets.begin(), _sockets.end(), [&](auto* s) { return s->_easy == easy; });
    if (socket != _sockets.end()) {
      (*socket)->OnConnected(code);
      continue;
    }
    void* owner = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
    auto it =
        std::find_if(_transfers.begin(), _transfers.end(), [&](const auto& t) { return t.get() == owner; });
    if (it == _transfers.end()) continue;
    // This reference keeps the transfer alive through Drop, which removes it from _transfers.
    std::shared_ptr<Transfer> transfer = *it;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    transfer->response.status = static_cast<int>(status);
    std::string detail = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(code);
    // Status, code and detail are copied out above because Drop frees the handle and curl's
    // message with it. Dropping before completing also means the waiting flow's guard finds
    // nothing left to abort.
    Drop(*transfer);
    if (code == CURLE_OK) {
      transfer->done.SetResult(std::move(transfer->response));
    } else {
      HttpErrorKind kind =
          code == CURLE_OPERATION_TIMEDOUT ? HttpErrorKind::Timeout : HttpErrorKind::Transport;
      transfer->done.SetException(std::make_exception_ptr(
          HttpError(kind, transfer->method + " " + transfer->target + " failed: " + detail)));
    }
  }
  // Advance can release sockets and wake flows that destroy others, so the loop walks a copy and
  // looks each pointer up again before using it.
  for (WebSocketConnection* socket : std::vector<WebSocketConnection*>(_sockets)) {
    if (std::find(_sockets.begin(), _sockets.end(), socket) != _sockets.end()) socket->Advance();
  }
}

}  // namespace platform::net
