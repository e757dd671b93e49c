/*
 * Opens and closes one realtime connection to the game server: it builds the /ws address from the
 * base URL and the session, hands it to a WebSocketConnection and turns that connection's
 * HttpError into a NakamaError.
 */
#include "platform/nakama/nakama_socket.h"

#include "platform/nakama/nakama_error.h"

namespace platform::nakama {

NakamaSocket::NakamaSocket(std::string baseUrl, std::shared_ptr<net::HttpClient> http)
    : _baseUrl(std::move(baseUrl)), _http(std::move(http)) {}

engine::Task<> NakamaSocket::ConnectAsync(std::shared_ptr<Session> session, bool appearOnline,
                                          double connectTimeoutSeconds, std::string langTag) {
  // _connection stays set after a failed attempt too, so a retry needs a new NakamaSocket.
  if (_connection) throw std::logic_error("a realtime socket connects once");
  if (!session) throw NakamaError(ErrorKind::Api, "GET /ws failed: no session", 401, 16);
  std::string url =
      (_baseUrl.starts_with("https://") ? "wss://" + _baseUrl.substr(8) : "ws://" + _baseUrl.substr(7)) +
      "/ws?lang=" + net::UrlEncode(langTag) + "&status=" + (appearOnline ? "true" : "false") +
      "&token=" + net::UrlEncode(session->AuthToken());
  _connection = std::make_unique<net::WebSocketConnection>(*_http);
  try {
    co_await _connection->Connect(std::move(url), {}, connectTimeoutSeconds);
  } catch (const net::HttpError& e) {
    throw NakamaError(e.kind() == net::HttpErrorKind::Timeout    ? ErrorKind::Timeout
                      : e.kind() == net::HttpErrorKind::Canceled ? ErrorKind::Canceled
                                                                 : ErrorKind::Transport,
                      e.what());
  }
}

engine::Task<> NakamaSocket::CloseAsync() {
  if (_connection) co_await _connection->Close();
}

}  // namespace platform::nakama
