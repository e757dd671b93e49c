#pragma once
// Loopback servers and a real-time frame driver for tests that talk to sockets.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/engine/task.h"
#include "platform/engine/testing/harness.h"

namespace nettest {

// Steps the world with the real time that passed, so the world's clock (Delay) and the network's (curl's
// limits) agree, until `done` holds or `wallLimit` seconds have passed. Returns whether `done` held.
inline bool RunUntil(engine::testkit::Harness& harness, const std::function<bool()>& done,
                     double wallLimit = 10) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  auto last = start;
  while (!done()) {
    if (std::chrono::duration<double>(Clock::now() - start).count() > wallLimit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    auto now = Clock::now();
    harness.Step(std::chrono::duration<double>(now - last).count());
    last = now;
  }
  return true;
}

// Seconds since `start`, by the wall clock.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Accepts connections (the kernel completes them from the backlog) and never reads or answers.
class SilentServer {
 public:
  SilentServer() {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(_fd, 16);
    socklen_t length = sizeof address;
    ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
  }
  ~SilentServer() { ::close(_fd); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  int port() const { return _port; }

 private:
  int _fd = -1;
  int _port = 0;
};

// A port on which nothing listens (bound once, then released).
inline int ClosedPort() {
  SilentServer probe;
  return probe.port();
}

// An httplib server (plain or TLS) on 127.0.0.1, served from a thread of its own.
template <class Server = httplib::Server>
class LoopbackServer {
 public:
  template <class... Args>
  explicit LoopbackServer(Args&&... args) : _server(std::forward<Args>(args)...) {}
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  Server& server() { return _server; }
  int Start() {
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    for (int i = 0; i < 500 && !_server.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return _port;
  }
  void Stop() {
    if (!_thread.joinable()) return;
    _server.stop();
    _thread.join();
  }
  int port() const { return _port; }
  std::string Url(const std::string& path = "") const {
    return std::string(std::is_same_v<Server, httplib::Server> ? "http" : "https") +
           "://127.0.0.1:" + std::to_string(_port) + path;
  }

 private:
  Server _server;
  std::thread _thread;
  int _port = 0;
};

// A throw-away certificate authority and a server certificate it signed, as PEM files in a temporary
// folder: the CA (for the client's extra trust), the server's chain and key (for an httplib SSLServer).
struct TestCertificates {
  std::filesystem::path folder;
  std::string caFile;
  std::string serverCertFile;
  std::string serverKeyFile;
  // Made for the names given (DNS names, or IP literals as "IP:127.0.0.1").
  static std::unique_ptr<TestCertificates> Make(const std::vector<std::string>& serverNames);
  TestCertificates() = default;
  TestCertificates(const TestCertificates&) = delete;
  TestCertificates& operator=(const TestCertificates&) = delete;
  ~TestCertificates();
};

}  // namespace nettest

namespace nettest {

template <class T>
struct Slot {
  std::optional<T> value;
};
template <>
struct Slot<void> {
  std::optional<bool> value;
};

template <class T>
engine::Task<> RunInto(engine::Task<T> task, Slot<T>* slot, std::exception_ptr* error, bool* done) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      slot->value = true;
    } else {
      slot->value.emplace(co_await std::move(task));
    }
  } catch (...) {
    *error = std::current_exception();
  }
  *done = true;
}

// Runs `task` on the harness's world in real time and returns its result, or rethrows its error.
template <class T>
T Await(engine::testkit::Harness& harness, engine::Task<T> task, double wallLimit = 10) {
  Slot<T> slot;
  std::exception_ptr error;
  bool done = false;
  engine::TaskHandle handle = harness.world().tasks().Spawn(RunInto(std::move(task), &slot, &error, &done));
  if (!RunUntil(
          harness, [&] { return done; }, wallLimit)) {
    handle.Cancel();
    throw std::runtime_error("the task did not finish in time");
  }
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) return std::move(*slot.value);
}

}  // namespace nettest
