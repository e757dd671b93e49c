#pragma once

namespace online {

// The game-server gateway. Minimal for now: holds its place in MainContainer's creation order; makes no
// sub-managers and no connection yet.
class NakamaManager {
 public:
  NakamaManager() = default;
  NakamaManager(const NakamaManager&) = delete;
  NakamaManager& operator=(const NakamaManager&) = delete;
};

}  // namespace online
