/*
 * Sends clipboard reads and writes to the installed backend functions, or to one process-wide
 * string without them; each direction checks its own function, so the two belong together.
 */
#include "platform/engine/clipboard.h"

namespace engine {
namespace {

struct State {
  std::string local;
  Clipboard::Getter get;
  Clipboard::Setter set;
};

State& Current() {
  static State state;
  return state;
}

}  // namespace

std::string Clipboard::GetText() {
  State& s = Current();
  return s.get ? s.get() : s.local;
}

void Clipboard::SetText(const std::string& text) {
  State& s = Current();
  if (s.set)
    s.set(text);
  else
    s.local = text;
}

void Clipboard::SetBackend(Getter get, Setter set) {
  State& s = Current();
  s.get = std::move(get);
  s.set = std::move(set);
}

}  // namespace engine
