#pragma once
#include <string>
#include <vector>

namespace platform {

// Asks the system to open a link: the app that claims it, else the browser, as the system decides.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void OpenUrl(const std::string& url) = 0;

  // The opener the game uses: the one installed last, else one that only records.
  static UrlOpener& Shared();
  // Not owned; null restores the recording one.
  static void SetShared(UrlOpener* opener);
};

// Records every link and opens none.
class FakeUrlOpener : public UrlOpener {
 public:
  void OpenUrl(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

// The desktop's opener: xdg-open, started without a shell, for http(s) links only.
class DesktopUrlOpener : public UrlOpener {
 public:
  void OpenUrl(const std::string& url) override;
};

}  // namespace platform
