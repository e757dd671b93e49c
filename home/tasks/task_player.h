/*
 * Declares the component that shows and clears decoration items and plays effects on their canvas.
 * Work that takes time is returned as a task, and task ids are passed by value so that the
 * coroutine keeps its own copy across waits.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/effects/visual_effect_name.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"
#include "platform/engine/texture.h"

namespace home {

class TaskItemHandler;

// Places, fades and decorates the decoration items on the Decoration page.
class TaskPlayer : public engine::Component {
 public:
  static constexpr const char* ItemTemplateKey = "TaskItem";

  engine::Ref<engine::RectTransform> taskScenarioCanvas;

  engine::Task<> ShowTaskItem(std::string taskId, std::shared_ptr<engine::Texture> picture,
                              engine::Vec3 localPosition, float duration, int sortOrder);
  engine::Task<> ClearTaskItem(std::string taskId, float duration);
  engine::Task<> ShowVisualEffect(foundation::VisualEffectName name, engine::Vec3 position, float minSize,
                                  float maxSize, float duration, bool isLooped);
  int GetObjectSiblingOrder(int sortOrder) const;
  // The item shown under that id, or null.
  TaskItemHandler* Item(const std::string& taskId) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Keyed by task id. An entry can outlast its object, so the reference is tested before use.
  std::map<std::string, engine::Ref<TaskItemHandler>> _taskItemCollection;
  // Each item shown adds its picture here; OnDestroy releases them together.
  std::vector<std::shared_ptr<engine::Texture>> _cachedTexture2Ds;
};

}  // namespace home
