#pragma once
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {
class World;
}

namespace platform {

// Recorded input for replays: what happens at which frame. Positions are in canvas units.
struct ScriptedInput {
  enum class Kind { Down, Move, Up, Back, Text };
  int frame = 0;
  Kind kind = Kind::Down;
  engine::Vec2 position;
  std::string text;  // Text: typed into the focused field
};

// Reads one event a line: "FRAME tap X Y", "FRAME down X Y", "FRAME move X Y", "FRAME up X Y",
// "FRAME key back" or "FRAME text STRING" (the rest of the line, UTF-8, typed into the focused field;
// it cannot hold '#'). X and Y are reference pixels from the top-left corner (as one reads them off a
// 1080 × 1920 screenshot); they become canvas units (y up). A tap is a down at FRAME and an up at
// FRAME + 1. Blank lines and '#' comments are skipped. Null, with the line named in `error`, when a line
// cannot be read. Events come out ordered by frame, keeping the file's order within a frame.
std::optional<std::vector<ScriptedInput>> ParseInputScript(std::istream& in, std::string& error);

// Queues the events of `frame` into the world's input.
void QueueScriptedInput(const std::vector<ScriptedInput>& script, int frame, engine::World& world);

}  // namespace platform
