#pragma once

namespace core_game {

// Tells the attached observers of a level's win or loss. Minimal for now: holds its place in MainContainer's
// creation order and keeps no observers yet.
class EndGameNotifier {
 public:
  EndGameNotifier() = default;
  EndGameNotifier(const EndGameNotifier&) = delete;
  EndGameNotifier& operator=(const EndGameNotifier&) = delete;
};

}  // namespace core_game
