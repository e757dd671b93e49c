#include "platform/services/url/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/engine/log.h"

extern char** environ;

namespace platform {
namespace {

UrlOpener* gShared = nullptr;

bool IsWebLink(const std::string& url) {
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace

UrlOpener& UrlOpener::Shared() {
  static FakeUrlOpener fallback;
  return gShared ? *gShared : fallback;
}

void UrlOpener::SetShared(UrlOpener* opener) {
  gShared = opener;
}

void DesktopUrlOpener::OpenUrl(const std::string& url) {
  // Anything else could name a local file or a handler we never meant to start.
  if (!IsWebLink(url)) {
    engine::Debug::LogWarning("Not opening a link that is not http(s)");
    return;
  }
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    engine::Debug::LogWarning("Could not start xdg-open");
    return;
  }
  // Reaped off the main thread, so a slow opener never holds a frame and leaves no zombie.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace platform
