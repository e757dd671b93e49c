#pragma once

#include <httplib.h>

#include <functional>
#include <string>

namespace devserver {

// An httplib stream over one accepted connection, with a small read buffer so the line-by-line request
// parser does not cost a system call per byte. Blocking waits give up early once `stopping` says so.
class SocketStream : public httplib::Stream {
 public:
  SocketStream(int sock, int timeoutMs, std::function<bool()> stopping)
      : _sock(sock), _timeoutMs(timeoutMs), _stopping(std::move(stopping)) {}

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  int socket() const override { return _sock; }

  // Waits up to `timeoutMs` for input (buffered or on the socket); false on time-out, close or stop.
  bool WaitReadable(int timeoutMs) const;
  // Writes everything or fails.
  bool WriteAll(std::string_view data);
  // Reads exactly `size` bytes or fails.
  bool ReadExactly(char* ptr, size_t size);

 private:
  int _sock;
  int _timeoutMs;
  std::function<bool()> _stopping;
  char _buffer[4096];
  size_t _bufferBegin = 0;
  size_t _bufferEnd = 0;
};

}  // namespace devserver
