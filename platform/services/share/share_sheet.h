#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The system's share sheet: offers a subject, a text and a link to whatever app the player picks.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void Share(const std::string& subject, const std::string& text, const std::string& link) = 0;

  // The sheet the game uses: the one installed last, else one that only records.
  static ShareSheet& Shared();
  // Not owned; null restores the recording one.
  static void SetShared(ShareSheet* sheet);
};

// Records every share and shows nothing.
class FakeShareSheet : public ShareSheet {
 public:
  struct Entry {
    std::string subject, text, link;
  };
  void Share(const std::string& subject, const std::string& text, const std::string& link) override {
    shares.push_back({subject, text, link});
  }
  std::vector<Entry> shares;
};

// The desktop has no share sheet: the text and the link go on the clipboard, ready to paste anywhere,
// and `notice` tells the player so.
class DesktopShareSheet : public ShareSheet {
 public:
  explicit DesktopShareSheet(std::function<void()> notice) : _notice(std::move(notice)) {}
  void Share(const std::string& subject, const std::string& text, const std::string& link) override;

 private:
  std::function<void()> _notice;
};

}  // namespace platform
