#pragma once
#include <string>
#include <string_view>

namespace foundation {

// The player's public id: what the game shows, publishes or hands to a third party wherever it needs an
// id for the player. The unique id logs the device in to the game server, so it never leaves the game
// except to the game's own servers; this id is derived from it by a one-way function (the first 16 hex
// digits of its SHA-256), stable for as long as the unique id is. No unique id, no public id (empty).
class PublicId {
 public:
  static std::string Of(std::string_view uniqueId);
};

}  // namespace foundation
