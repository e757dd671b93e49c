/*
 * Gives httplib a stream over a connected socket. Waiting goes through PollFor, which bounds it by
 * a time-out and, for input, by the stop callback. Reads are served from _buffer, which is
 * refilled only once it is empty, while writes go straight to the socket. WriteAll and ReadExactly
 * loop over the partial transfers of write and read. The class does not close the socket, so that
 * stays with whoever opened it.
 */
#include "tools/devserver/socket_stream.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace devserver {
namespace {

// Polls in short slices so a stopping server never waits out a whole client time-out.
bool PollFor(int sock, short events, int timeoutMs, const std::function<bool()>& stopping) {
  // A fixed deadline on the steady clock keeps slices, interrupted polls and wall-clock changes
  // from stretching the wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (stopping && stopping()) return false;
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The cast drops fractions of a millisecond, so a time-out of 0 normally still gets one poll
    // that does not block.
    if (left.count() < 0) return false;
    pollfd fd{sock, events, 0};
    // A 120 ms wait becomes slices of about 50, 50 and 20 ms, with `stopping` asked before each.
    int ready = ::poll(&fd, 1, int(std::min<int64_t>(left.count(), 50)));
    // A hang-up or error counts as ready, so that the recv or send that follows reports it.
    if (ready > 0) return (fd.revents & (events | POLLHUP | POLLERR)) != 0;
    if (ready < 0 && errno != EINTR) return false;
  }
}

// For an address family other than these two, ip becomes empty and port keeps its old value.
void AddressOf(const sockaddr_storage& addr, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(addr);
    inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
    port = ntohs(in.sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(addr);
    inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
    port = ntohs(in6.sin6_port);
  }
  ip = text;
}

}  // namespace

bool SocketStream::WaitReadable(int timeoutMs) const {
  // Buffered bytes have already left the socket, so polling alone could time out with input at
  // hand.
  return _bufferBegin < _bufferEnd || PollFor(_sock, POLLIN, timeoutMs, _stopping);
}

bool SocketStream::is_readable() const {
  return WaitReadable(_timeoutMs);
}

// Writes go on while the server stops, so that a closing frame still reaches the client.
bool SocketStream::is_writable() const {
  return PollFor(_sock, POLLOUT, _timeoutMs, nullptr);
}

ssize_t SocketStream::read(char* ptr, size_t size) {
  if (_bufferBegin == _bufferEnd) {
    if (!WaitReadable(_timeoutMs)) return -1;
    ssize_t n;
    do {
      n = ::recv(_sock, _buffer, sizeof _buffer, 0);
    } while (n < 0 && errno == EINTR);
    // Zero means the peer closed and a negative value an error. Both leave the buffer empty.
    if (n <= 0) return n;
    _bufferBegin = 0;
    _bufferEnd = size_t(n);
  }
  // May return less than asked: with 10 bytes buffered, a read of 4 leaves 6 for the next call,
  // and a read of 20 returns 10.
  size_t n = std::min(size, _bufferEnd - _bufferBegin);
  std::memcpy(ptr, _buffer + _bufferBegin, n);
  _bufferBegin += n;
  return ssize_t(n);
}

ssize_t SocketStream::write(const char* ptr, size_t size) {
  if (!is_writable()) return -1;
  ssize_t n;
  do {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE,
    // which would by default end the process.
    n = ::send(_sock, ptr, size, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return n;
}

// The time-out applies anew to each chunk, not to the whole. After a failure part of the data may
// already have been sent.
bool SocketStream::WriteAll(std::string_view data) {
  while (!data.empty()) {
    ssize_t n = write(data.data(), data.size());
    if (n <= 0) return false;
    data.remove_prefix(size_t(n));
  }
  return true;
}

// On failure the bytes read so far are consumed and cannot be read again from the stream.
bool SocketStream::ReadExactly(char* ptr, size_t size) {
  while (size > 0) {
    ssize_t n = read(ptr, size);
    if (n <= 0) return false;
    ptr += n;
    size -= size_t(n);
  }
  return true;
}

void SocketStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  // If the call fails, ip and port stay as the caller passed them.
  if (::getpeername(_sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0) AddressOf(addr, ip, port);
}

void SocketStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (::getsockname(_sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0) AddressOf(addr, ip, port);
}

}  // namespace devserver
