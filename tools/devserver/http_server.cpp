#include "tools/devserver/http_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string_view>
#include <thread>

namespace devserver {
namespace {

// Looks at the first bytes of a connection without consuming them, so httplib can still read them.
bool OpensWebSocketPath(int sock, int timeoutMs, const std::function<bool()>& stopping) {
  static constexpr std::string_view kPrefix = "GET /ws";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char peeked[8];
  while (!stopping() && std::chrono::steady_clock::now() < deadline) {
    ssize_t n = ::recv(sock, peeked, sizeof peeked, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0) return false;
    if (n > 0) {
      size_t compared = std::min<size_t>(size_t(n), kPrefix.size());
      if (std::string_view(peeked, compared) != kPrefix.substr(0, compared)) return false;
      if (n == sizeof peeked) return peeked[7] == ' ' || peeked[7] == '?';
      // Only the start of the request line is in: wait briefly for the rest instead of spinning on poll.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
      pollfd fd{sock, POLLIN, 0};
      ::poll(&fd, 1, 50);
    } else {
      return false;
    }
  }
  return false;
}

}  // namespace

bool HttpServer::process_and_close_socket(socket_t sock) {
  auto stopping = [this] { return Stopping(); };
  int readTimeoutMs = int(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000);
  SocketStream stream(sock, readTimeoutMs, stopping);
  bool ok = true;
  if (OpensWebSocketPath(sock, readTimeoutMs, stopping)) {
    _onWebSocket(stream, stopping);
  } else {
    // The keep-alive loop of httplib's own connection handling, over a stream that notices a stop.
    size_t remaining = keep_alive_max_count_;
    while (remaining > 0 && !Stopping() && stream.WaitReadable(int(keep_alive_timeout_sec_ * 1000))) {
      bool closed = false;
      ok = process_request(stream, remaining == 1, closed, nullptr);
      if (!ok || closed) break;
      --remaining;
    }
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace devserver
