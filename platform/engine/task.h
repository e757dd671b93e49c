#pragma once
// Coroutine tasks and the frame scheduler (filled in by the tasks work).
namespace engine {
class TaskScheduler {
 public:
  void RunFrame() {}
  void Shutdown() {}
};
}  // namespace engine
