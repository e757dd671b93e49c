/*
 * Turns each frame's pointer input into handler calls on game objects. ProcessFrame lays out the
 * canvases, passes every input in order to ProcessPointer, which hit-tests and then dispatches by
 * phase, and last refreshes the pointers that had no input. What a gesture must remember between
 * frames (press, drag target, hovered chain, click count) lives in one PointerEventData per
 * pointer id. Handlers receive that same object and can change it, so the order of field updates
 * around the calls matters.
 */
#include "platform/engine/event_system.h"

#include <algorithm>
#include <set>

#include "platform/engine/log.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/draw_order.h"
#include "platform/engine/world.h"

namespace engine {

namespace detail {
void LogHandlerException(GameObject* go, const char* what) {
  Debug::LogError(std::string("exception in a pointer handler on \"") + go->Path() + "\": " + what);
}
// A component whose destruction was requested stops receiving events even while it still reports
// itself active and enabled.
bool HandlerLive(const Component* c) {
  return c->isActiveAndEnabled() && !c->IsDestroyRequested();
}
}  // namespace detail

namespace {

// Finds the nearest shared ancestor, which may be a or b itself. A null argument or separate trees
// give null, and the walks in HandleEnterExit then go up to the root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = x->parent())
    for (GameObject* y = b; y; y = y->parent())
      if (x == y) return x;
  return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
  return &World::Current().events();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 worldPoint) {
  std::vector<RaycastResult> hits;
  auto items = detail::CollectUiItems(World::Current());
  // Walks from the last item to the first, because callers take the front hit as the object under
  // the pointer.
  for (size_t i = items.size(); i-- > 0;) {
    const auto& item = items[i];
    if (!item.hittable) continue;
    if (item.draw.clipped && !item.draw.clip.Contains(worldPoint)) continue;
    if (!item.draw.graphic->ContainsWorldPoint(worldPoint)) continue;
    RaycastResult r;
    r.gameObject = &item.draw.graphic->gameObject();
    r.graphic = item.draw.graphic;
    r.worldPosition = worldPoint;
    r.index = static_cast<int>(hits.size());
    hits.push_back(r);
  }
  return hits;
}

bool EventSystem::IsPointerOverGameObject() const {
  for (auto& [id, data] : _pointers)
    if (data.pointerCurrentRaycast.isValid()) return true;
  return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto* data = GetPointerData(pointerId);
  return data && data->pointerCurrentRaycast.isValid();
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it == _pointers.end() ? nullptr : &it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  // A selection change made from inside OnSelect or OnDeselect is dropped, not queued, which stops
  // two handlers from calling each other without end.
  if (_selecting || Ref<GameObject>(go) == _selected) return;
  _selecting = true;
  GameObject* previous = _selected.Get();
  // Stored before the handlers run, so OnDeselect already sees the new selection.
  _selected = go;
  Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
  _selecting = false;
}

void EventSystem::ProcessFrame() {
  World& world = World::Current();
  // Layout runs every frame, pointer or not, so game code reads laid-out rects even with no renderer.
  Canvas::ForceUpdateCanvases(world);
  const auto& events = world.input().pointerEvents();
  std::set<int> moved;
  for (const PointerInput& e : events) {
    ProcessPointer(e);
    moved.insert(e.pointerId);
  }
  // The UI may have moved under a pointer that stayed still: enter and exit follow what is under it now.
  for (auto& [id, data] : _pointers)
    if (!moved.contains(id)) Refresh(data);
}

void EventSystem::Refresh(PointerEventData& data) {
  data.delta = {0, 0};
  auto hits = RaycastAll(data.position);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessPointer(const PointerInput& in) {
  auto [it, isNew] = _pointers.try_emplace(in.pointerId);
  PointerEventData& data = it->second;
  if (isNew) {
    data.pointerId = in.pointerId;
    // A new pointer starts where its first input is, so its first delta is zero and not a jump
    // from the origin.
    data.position = in.position;
  }
  data.delta = in.position - data.position;
  data.position = in.position;
  data.Reset();
  auto hits = RaycastAll(data.position);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
  switch (in.phase) {
    case PointerPhase::Down:
      HandleEnterExit(data, over);
      Press(data);
      break;
    case PointerPhase::Move:
      HandleEnterExit(data, over);
      Drag(data);
      break;
    case PointerPhase::Up:
      // Movement that arrives with the lift is handled first: it can still start a drag, and
      // Release then sends no click.
      Drag(data);
      Release(data);
      HandleEnterExit(data, over);
      break;
  }
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
  GameObject* oldEnter = data.pointerEnter.Get();
  if (!newEnter || !oldEnter) {
    // Exit everything still hovered: the old chain innermost first, then whatever has left it since.
    auto hovered = std::move(data.hovered);
    // From here the local list decides who is still owed an exit. Each object is erased from it
    // before its handler runs, so the two loops cannot notify one twice.
    data.hovered.clear();
    auto exit = [&](GameObject* g) {
      auto it = std::find(hovered.begin(), hovered.end(), Ref<GameObject>(g));
      if (it == hovered.end()) return;
      hovered.erase(it);
      Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    };
    for (GameObject* t = oldEnter; t; t = t->parent()) exit(t);
    // Iterates over a copy because exit() erases from the list.
    for (auto& ref : std::vector<Ref<GameObject>>(hovered))
      if (GameObject* g = ref.Get()) exit(g);
    if (!newEnter) {
      data.pointerEnter = nullptr;
      return;
    }
    // Everything hovered has been exited, so with no old object the whole new chain is entered up
    // to its root.
    oldEnter = nullptr;
  }
  if (oldEnter == newEnter) return;
  // Moving between two buttons of one panel exits the first and enters the second; the panel and
  // its ancestors hear nothing.
  GameObject* common = CommonRoot(oldEnter, newEnter);
  for (GameObject* t = oldEnter; t && t != common; t = t->parent()) {
    Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    std::erase(data.hovered, Ref<GameObject>(t));
  }
  data.pointerEnter = newEnter;
  for (GameObject* t = newEnter; t && t != common; t = t->parent()) {
    Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    data.hovered.emplace_back(t);
  }
}

void EventSystem::Press(PointerEventData& data) {
  data.eligibleForClick = true;
  data.delta = {0, 0};
  data.dragging = false;
  // Set before the handlers run, so OnInitializePotentialDrag can clear it and let the drag begin
  // with the first movement.
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();

  // Pressing anywhere but the selected object (or its children) ends its selection before the press is
  // delivered, so a focused field has finished editing when a button's click reads it.
  if (GetEventHandler<ISelectHandler>(over) != _selected.Get()) SetSelectedGameObject(nullptr);

  GameObject* pressed =
      ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
  // An object that handles only clicks still counts as pressed, so repeated clicks on it are
  // counted.
  if (!pressed) pressed = clickHandler;

  double now = World::Current().time().unscaledTime;
  // The interval runs from press to press in unscaled time. If multiClickTime were 0.3, presses on
  // one object at 1.0, 1.2 and 1.4 would count 1, 2, 3.
  if (pressed && data.lastPress == Ref<GameObject>(pressed) && now - data.clickTime < multiClickTime)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;

  data.pointerPress = pressed;
  data.rawPointerPress = over;
  data.pointerClick = clickHandler;
  data.pointerDrag = GetEventHandler<IDragHandler>(over);
  Execute<IInitializePotentialDragHandler>(
      data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Drag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.Get();
  if (!drag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    // Compares squares, which spares a root. With a threshold of 10, a move of (6, 8) gives 100,
    // not less than 100, so the drag begins.
    Vec2 moved = data.pressPosition - data.position;
    if (data.useDragThreshold &&
        moved.x * moved.x + moved.y * moved.y < pixelDragThreshold * pixelDragThreshold)
      return;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  // A drag is never a click; a press taken by another object than the dragged one ends here.
  data.eligibleForClick = false;
  // Clearing the press here keeps Release from sending a second OnPointerUp. When the pressed
  // object is itself dragged, it stays pressed until the release.
  if (GameObject* pressed = data.pointerPress.Get(); pressed && pressed != drag) {
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerEventData& data) {
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
  Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // A click needs the same click handler under the press and the release. Sliding off and back
  // still clicks, provided no drag began.
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
  if (clickHandler && data.pointerClick == Ref<GameObject>(clickHandler) && data.eligibleForClick)
    Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  data.eligibleForClick = false;
  // Remembered for the click count of the next press. A press already ended by a drag leaves the
  // earlier value.
  if (data.pointerPress) data.lastPress = data.pointerPress;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerClick = nullptr;
  // OnEndDrag comes after the up and click events and only if the drag really began; the flag is
  // still set while it runs.
  if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
    Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  data.dragging = false;
  data.pointerDrag = nullptr;
}

}  // namespace engine
