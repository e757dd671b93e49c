#pragma once
#include <functional>
#include <string>

namespace engine {

// The system clipboard as text fields see it. The platform installs its own (the desktop window: SDL's
// clipboard); until then, and in tests, it is a plain text held in the process.
class Clipboard {
 public:
  using Getter = std::function<std::string()>;
  using Setter = std::function<void(const std::string&)>;

  static std::string GetText();
  static void SetText(const std::string& text);
  // Null functions restore the in-process clipboard.
  static void SetBackend(Getter get, Setter set);
};

}  // namespace engine
