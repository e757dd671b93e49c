/*
 * Shows decoration items on the canvas and takes them away again, in coroutines that fade each
 * item's canvas group. A shown item is entered in a map by task id, which lookup, sibling
 * placement and clearing all read. Pictures are kept in a separate list until the component is
 * destroyed, so clearing an item does not release its picture. Effects go through the shared
 * effect manager and leave the map alone.
 */
#include "home/tasks/task_player.h"

#include <stdexcept>

#include "foundation/effects/visual_effect_manager.h"
#include "foundation/services/foundation_services.h"
#include "home/tasks/story_services.h"
#include "home/tasks/task_item_handler.h"
#include "platform/engine/assets.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/world.h"

namespace home {
namespace {

// The getter and setter test the group on each call, because it can be destroyed while the tween
// is still running.
engine::Task<> Fade(engine::Ref<engine::CanvasGroup> group, float to, float duration) {
  if (!group) co_return;
  co_await engine::AwaitCompletion(engine::DOFade(
      engine::Ref<engine::Object>(group), [group] { return group ? group->alpha : 0.f; },
      [group](float a) {
        if (group) group->alpha = a;
      },
      to, duration));
}

}  // namespace

void TaskPlayer::Awake() {
  // The page is made after the main menu's container: the component publishes itself.
  StoryServices::Storage().taskPlayer = this;
}

void TaskPlayer::OnDestroy() {
  auto& assets = engine::World::Current().assets();
  for (auto& picture : _cachedTexture2Ds) assets.Release(picture);
  _cachedTexture2Ds.clear();
}

TaskItemHandler* TaskPlayer::Item(const std::string& taskId) const {
  auto it = _taskItemCollection.find(taskId);
  return it == _taskItemCollection.end() ? nullptr : it->second.Get();
}

// Counts live items with a strictly lower order: among orders 1, 3, 3 and 7, an order of 3 gives
// 1. ShowTaskItem asks after entering its own item, which does not count itself because its order
// is equal, not lower.
int TaskPlayer::GetObjectSiblingOrder(int sortOrder) const {
  int lower = 0;
  for (const auto& [id, item] : _taskItemCollection)
    if (item && item->GetSortOrder() < sortOrder) ++lower;
  return lower;
}

engine::Task<> TaskPlayer::ShowTaskItem(std::string taskId, std::shared_ptr<engine::Texture> picture,
                                        engine::Vec3 localPosition, float duration, int sortOrder) {
  engine::RectTransform* canvas = taskScenarioCanvas.Get();
  if (!canvas) throw std::logic_error("the task player has no decoration canvas");
  engine::GameObject* object = engine::Instantiate(ItemTemplateKey, &canvas->gameObject());
  auto* item = object->GetComponent<TaskItemHandler>();
  if (!item) throw std::logic_error("the template \"TaskItem\" has no TaskItemHandler");
  item->SetSortOrder(sortOrder);
  if (engine::RawImage* image = item->GetRawImage()) {
    image->texture = picture;
    image->SetNativeSize();
  }
  // Moved only now, since the image above still needed the picture.
  _cachedTexture2Ds.push_back(std::move(picture));
  _taskItemCollection[taskId] = item;
  object->transform().SetSiblingIndex(GetObjectSiblingOrder(sortOrder));
  object->transform().localScale = {1, 1, 1};
  object->transform().SetLocalPosition({localPosition.x, localPosition.y});
  engine::Ref<engine::CanvasGroup> group = item->GetCanvasGroup();
  if (!group) co_return;
  // Without a positive duration the item is shown at once, with no tween.
  if (duration <= 0) {
    group->alpha = 1;
    co_return;
  }
  group->alpha = 0;
  co_await Fade(group, 1, duration);
}

engine::Task<> TaskPlayer::ClearTaskItem(std::string taskId, float duration) {
  auto it = _taskItemCollection.find(taskId);
  if (it == _taskItemCollection.end()) co_return;
  engine::Ref<TaskItemHandler> item = it->second;
  // Erased before the wait, so that lookup and sibling counting stop seeing the item while it
  // fades, and no iterator is held across the wait.
  _taskItemCollection.erase(it);
  if (!item) co_return;
  engine::Ref<engine::GameObject> object = &item->gameObject();
  co_await Fade(item->GetCanvasGroup(), 0, duration);
  // Something else may have destroyed the object during the fade.
  if (object) engine::Destroy(object.Get());
}

engine::Task<> TaskPlayer::ShowVisualEffect(foundation::VisualEffectName name, engine::Vec3 position,
                                            float minSize, float maxSize, float duration, bool isLooped) {
  auto effects = foundation::FoundationServices::VisualEffectManager();
  if (!effects) co_return;
  co_await effects->Init();
  engine::Ref<engine::GameObject> effect =
      co_await effects->Play(name, taskScenarioCanvas, position, {minSize, maxSize}, true, isLooped);
  co_await engine::Delay(duration);
  effects->Stop(effect);
}

}  // namespace home
