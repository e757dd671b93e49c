#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/task.h"

namespace content {

// What the developer options panel edits: the player's values exactly as the preferences store holds
// them. Reads and writes go straight to the store (absent reads as 0): no key is registered for the
// cloud copy, nothing is flushed and no player-data notification is raised, so a value set here shows
// wherever the game next reads it and is never uploaded as the player's own.
class DeveloperOptions {
 public:
  struct Option {
    const char* name;
    const char* key;
  };
  // In the order the panel lists them.
  static const std::vector<Option>& Options();
  // Null for a name that is not an option.
  static const Option* Find(std::string_view name);

  static int Read(const Option& option);
  // ActiveRoom then loads the main menu alone, so that it is built for the room just set.
  static void Write(const Option& option, int value);

  // A value as typed into the panel, in Latin, Persian or Arabic-Indic digits with an optional minus;
  // none for anything else or a number beyond an int.
  static std::optional<int> ParseValue(std::string_view typed);

  // Plays the player's current level (PlayerScore): loads CoreGame alone.
  static void PlayGame();
  // Plays the next level of the seasonal event (YaldaLevel) in its own mode, its observer attached as
  // the event's popup attaches it but with actions that do nothing: loads CoreGame alone.
  static void PlayYaldaLevel();

  // The live-ops events as loaded, in the order the activation check examines them; empty until the
  // first check has loaded them.
  static std::vector<std::string> LoadedEventIds();
  // Starts the event (by its place in LoadedEventIds) at the game clock's now, whatever its date and
  // conditions: its end record is deleted first, its start asks for the day's start popup, and the
  // activation check that follows shows its button.
  static engine::Task<> StartEventNow(int eventIndex);
  // Ends it as its own code or its end timer would.
  static engine::Task<> EndEventNow(int eventIndex);
  // The running duel's finish time becomes the game clock's now (its timer goes with it), so the
  // duel's popup shows the result at its next opening. Nothing without a running duel.
  static void EndDuelNow();
};

}  // namespace content
