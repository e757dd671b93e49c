#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The game's diagnostics. Lines go to stderr and, once a file is set, to the log file.
// Nothing secret is ever passed here: callers redact tokens and keys before logging.
class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  static void SetLogFile(const std::string& path);
  static void SetEchoToStderr(bool echo);
};

// Collects the log lines written while it lives; for tests.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<Line>& Lines() const { return _lines; }
  bool Contains(std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear() { _lines.clear(); }

 private:
  friend class Debug;
  std::vector<Line> _lines;
  bool _prevEcho;
  LogCapture* _previous;
};

}  // namespace engine
