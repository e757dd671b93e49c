#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace devserver {

// The server's wall clock. Tests move it forward instead of sleeping, so expiries, retry times and
// tournament resets can be reached at once.
class Clock {
 public:
  int64_t NowMicros() const {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count() + _offsetMicros.load();
  }
  int64_t NowSeconds() const { return NowMicros() / 1'000'000; }
  void Advance(std::chrono::seconds by) { _offsetMicros += by.count() * 1'000'000; }

 private:
  std::atomic<int64_t> _offsetMicros{0};
};

}  // namespace devserver
