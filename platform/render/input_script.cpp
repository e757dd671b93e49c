/*
 * Reads a text script of timed input into a list of events sorted by frame, then feeds the events
 * of one frame at a time into the world's input queue. Parsing is all or nothing: the first bad
 * line yields no script and an error naming that line. The queueing step finds its frame by binary
 * search, so it depends on the sort done at the end of parsing.
 */
#include "platform/render/input_script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/engine/input.h"
#include "platform/engine/world.h"
#include "platform/render/viewport.h"

namespace platform {

std::optional<std::vector<ScriptedInput>> ParseInputScript(std::istream& in, std::string& error) {
  std::vector<ScriptedInput> out;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // A '#' starts a comment anywhere, even inside the text of a text event. Lines left blank are
    // skipped but still counted, so error numbers match the file.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string verb;
    long long frame = 0;
    if (!(words >> frame)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      error = "line " + std::to_string(number) + ": expected a frame number";
      return std::nullopt;
    }
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    // The upper bound keeps both the cast to int and the extra frame a tap adds within range.
    if (frame < 1 || frame > 100000000) return fail("frame must be from 1");
    if (!(words >> verb)) return fail("expected tap, down, move, up, key or text");
    ScriptedInput e;
    e.frame = static_cast<int>(frame);
    if (verb == "text") {
      std::string typed;
      std::getline(words >> std::ws, typed);
      while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t' || typed.back() == '\r'))
        typed.pop_back();
      if (typed.empty()) return fail("expected the text to type after text");
      e.kind = ScriptedInput::Kind::Text;
      e.text = std::move(typed);
      out.push_back(std::move(e));
      // The text took the rest of the line, so the check for extra words does not apply.
      continue;
    }
    if (verb == "key") {
      std::string key;
      if (!(words >> key) || key != "back") return fail("the only key is 'back'");
      e.kind = ScriptedInput::Kind::Back;
      out.push_back(e);
    } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
      double x = 0, y = 0;
      if (!(words >> x >> y) || !std::isfinite(x) || !std::isfinite(y))
        return fail("expected X Y after " + verb);
      // Scripts measure y down from the top, the engine up from the bottom: a script y of 0
      // becomes kCanvasHeight.
      e.position = {static_cast<float>(x), Viewport::kCanvasHeight - static_cast<float>(y)};
      e.kind = verb == "up"     ? ScriptedInput::Kind::Up
               : verb == "move" ? ScriptedInput::Kind::Move
                                : ScriptedInput::Kind::Down;
      out.push_back(e);
      // A tap is a press and a release one frame later: "10 tap 5 5" gives Down at 10 and Up at
      // 11.
      if (verb == "tap") {
        e.kind = ScriptedInput::Kind::Up;
        e.frame += 1;
        out.push_back(e);
      }
    } else {
      return fail("unknown event '" + verb + "'");
    }
    std::string extra;
    if (words >> extra) return fail("unexpected '" + extra + "'");
  }
  // Taps can put events out of order, as their release may come later than the next line's frame.
  // A stable sort keeps script order among events of the same frame.
  std::stable_sort(out.begin(), out.end(),
                   [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
  return out;
}

void QueueScriptedInput(const std::vector<ScriptedInput>& script, int frame, engine::World& world) {
  auto it = std::lower_bound(script.begin(), script.end(), frame,
                             [](const ScriptedInput& e, int f) { return e.frame < f; });
  for (; it != script.end() && it->frame == frame; ++it) {
    switch (it->kind) {
      case ScriptedInput::Kind::Down:
        world.input().QueuePointer(engine::PointerPhase::Down, it->position);
        break;
      case ScriptedInput::Kind::Move:
        world.input().QueuePointer(engine::PointerPhase::Move, it->position);
        break;
      case ScriptedInput::Kind::Up:
        world.input().QueuePointer(engine::PointerPhase::Up, it->position);
        break;
      case ScriptedInput::Kind::Back:
        // Back is a full press and release of Escape within one frame.
        world.input().QueueKey(engine::KeyCode::Escape, true);
        world.input().QueueKey(engine::KeyCode::Escape, false);
        break;
      case ScriptedInput::Kind::Text:
        world.input().QueueText(it->text);
        break;
    }
  }
}

}  // namespace platform
