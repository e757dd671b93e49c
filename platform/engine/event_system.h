#pragma once
// Pointer raycasting and delivery (filled in by the input work).
namespace engine {
class EventSystem {
 public:
  void ProcessFrame() {}
};
}  // namespace engine
