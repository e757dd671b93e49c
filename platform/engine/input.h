#pragma once
// Raw input state and queue (filled in by the input work).
namespace engine {
class Input {
 public:
  void BeginFrame() {}
};
}  // namespace engine
