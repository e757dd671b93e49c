/*
 * Sends each diagnostic line to the most recently made live LogCapture, to stderr while echo is
 * on, and to the log file while one is open. These targets are process-wide state shared by Debug
 * and the captures. A capture saves the previous capture and echo flag and restores them on
 * destruction, so nested captures must end in reverse order.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace engine {
namespace {
bool gEcho = true;
std::unique_ptr<std::ofstream> gFile;
LogCapture* gCapture = nullptr;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    default: return "[info] ";
  }
}
}  // namespace

void Debug::Write(LogLevel level, std::string_view message) {
  if (gCapture) gCapture->_lines.push_back({level, std::string(message)});
  // A string_view need not end in a null byte, so the length goes in as the precision.
  if (gEcho) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
  if (gFile && *gFile) {
    *gFile << Prefix(level) << message << '\n';
    // Flushing per line keeps the lines already written if the process dies.
    gFile->flush();
  }
}

void Debug::Log(std::string_view m) { Write(LogLevel::Info, m); }
void Debug::LogWarning(std::string_view m) { Write(LogLevel::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogLevel::Error, m); }

void Debug::SetLogFile(const std::string& path) {
  if (path.empty()) {
    gFile.reset();
    return;
  }
  // Append mode keeps the lines of earlier runs.
  gFile = std::make_unique<std::ofstream>(path, std::ios::app);
}

void Debug::SetEchoToStderr(bool echo) { gEcho = echo; }

LogCapture::LogCapture(bool echo) : _prevEcho(gEcho), _previous(gCapture) {
  gCapture = this;
  gEcho = echo;
}

LogCapture::~LogCapture() {
  gCapture = _previous;
  gEcho = _prevEcho;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (auto& l : _lines)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (auto& l : _lines) n += l.level == level;
  return n;
}

}  // namespace engine
