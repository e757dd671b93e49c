/*
 * Holds the shared share sheet, unowned, and the clipboard version of sharing.
 */
#include "platform/services/share/share_sheet.h"

#include "platform/engine/clipboard.h"

namespace platform {
namespace {
ShareSheet* gShared = nullptr;
}  // namespace

ShareSheet& ShareSheet::Shared() {
  static FakeShareSheet fallback;
  return gShared ? *gShared : fallback;
}

void ShareSheet::SetShared(ShareSheet* sheet) {
  gShared = sheet;
}

void DesktopShareSheet::Share(const std::string&, const std::string& text, const std::string& link) {
  // An empty link adds no line break; otherwise the link gets its own line.
  engine::Clipboard::SetText(link.empty() ? text : text + "\n" + link);
  if (_notice) _notice();
}

}  // namespace platform
