#pragma once
#include <map>
#include <vector>

#include "platform/engine/event_handlers.h"
#include "platform/engine/input.h"
#include "platform/engine/pointer_event_data.h"

namespace engine {

// Delivers pointer input to the UI. Each frame it applies pending layout, then for every pointer event
// of the frame, in order, raycasts the graphics (topmost first, the reverse of the draw order; only
// graphics with raycastTarget, under a canvas with a GraphicRaycaster, outside groups that do not
// block raycasts, inside their masks) and sends enter/exit, down, up, click and drag to the handlers.
class EventSystem {
 public:
  // Pixels (canvas units) a pressed pointer must travel before a drag begins.
  float pixelDragThreshold = 10;
  // Two presses on the same object this close together count as a double click.
  double multiClickTime = 0.3;

  // The current world's event system.
  static EventSystem* current();

  void ProcessFrame();

  // Every raycast-target graphic under `worldPoint`, topmost first.
  std::vector<RaycastResult> RaycastAll(Vec2 worldPoint);
  // True when a known pointer (any, or the given one) is over a raycast-target graphic.
  bool IsPointerOverGameObject() const;
  bool IsPointerOverGameObject(int pointerId) const;
  // The selected object, or null. Setting it deselects the previous one first; a change asked for from
  // inside OnSelect/OnDeselect is ignored, so two objects can never fight over the selection.
  GameObject* currentSelectedGameObject() const { return _selected.Get(); }
  void SetSelectedGameObject(GameObject* go);

  // The pointer's state, or null if it has never been seen.
  const PointerEventData* GetPointerData(int pointerId) const;

  // Delivery helpers, usable by game code that forwards events itself.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go);
  template <class H, class F>
  static bool Execute(GameObject* go, F&& call);
  template <class H, class F>
  static GameObject* ExecuteHierarchy(GameObject* go, F&& call);

 private:
  friend class World;
  void ProcessPointer(const PointerInput& in);
  void Refresh(PointerEventData& data);
  void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
  void Press(PointerEventData& data);
  void Release(PointerEventData& data);
  void Drag(PointerEventData& data);

  std::map<int, PointerEventData> _pointers;
  Ref<GameObject> _selected;
  bool _selecting = false;
};

namespace detail {
void LogHandlerException(GameObject* go, const char* what);
bool HandlerLive(const Component* c);
}  // namespace detail

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
  for (GameObject* g = go; g; g = g->parent())
    for (auto& c : g->components())
      if (dynamic_cast<H*>(c.get()) && detail::HandlerLive(c.get())) return g;
  return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(GameObject* go, F&& call) {
  if (!go) return false;
  std::vector<Ref<Component>> targets;
  for (auto& c : go->components())
    if (dynamic_cast<H*>(c.get()) && detail::HandlerLive(c.get())) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.Get();
    if (!c || !detail::HandlerLive(c)) continue;
    try {
      call(*dynamic_cast<H*>(c));
    } catch (const std::exception& e) {
      detail::LogHandlerException(go, e.what());
    } catch (...) {
      detail::LogHandlerException(go, "unknown exception");
    }
  }
  return !targets.empty();
}

template <class H, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* go, F&& call) {
  GameObject* target = GetEventHandler<H>(go);
  if (target) Execute<H>(target, std::forward<F>(call));
  return target;
}

}  // namespace engine
