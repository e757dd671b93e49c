/*
 * Turns test gestures into events on the world's input queue. The larger gestures are built from
 * the smaller ones, so their order in the queue is the order of the calls here. A tap on a path,
 * object or component is first resolved to a point, from the layout as it stands at the call.
 */
#include "platform/engine/testing/input_injection.h"

#include <stdexcept>
#include <string>

#include "platform/engine/clipboard.h"

namespace engine::testkit {

void Press(Harness& h, Vec2 point, int pointerId) {
  h.world().input().QueuePointer(PointerPhase::Down, point, pointerId);
}
void Move(Harness& h, Vec2 point, int pointerId) {
  h.world().input().QueuePointer(PointerPhase::Move, point, pointerId);
}
void Release(Harness& h, Vec2 point, int pointerId) {
  h.world().input().QueuePointer(PointerPhase::Up, point, pointerId);
}

void Tap(Harness& h, Vec2 point, int pointerId) {
  Press(h, point, pointerId);
  Release(h, point, pointerId);
}

Vec2 CentreOf(const GameObject& object) {
  return object.transform().WorldRect().center();
}

void Tap(Harness& h, std::string_view path) {
  GameObject* go = h.Find(path);
  if (!go) throw std::runtime_error("no object at \"" + std::string(path) + "\" to tap");
  Tap(h, *go);
}

void Tap(Harness& h, const GameObject& object) {
  Tap(h, CentreOf(object));
}
void Tap(Harness& h, const Component& component) {
  Tap(h, component.gameObject());
}

void Drag(Harness& h, Vec2 from, Vec2 to, int frames, int pointerId) {
  Press(h, from, pointerId);
  // With frames = 4 the moves land at 1/4, 2/4, 3/4 and 4/4 of the way; with 0 no step is taken,
  // and press and release wait for the same one.
  for (int i = 1; i <= frames; ++i) {
    h.Step();
    Move(h, Vec2::Lerp(from, to, static_cast<float>(i) / frames), pointerId);
  }
  Release(h, to, pointerId);
}

void PressKey(Harness& h, KeyCode key) {
  h.world().input().QueueKey(key, true);
  h.world().input().QueueKey(key, false);
}

void PressBack(Harness& h) {
  PressKey(h, KeyCode::Escape);
}

void Type(Harness& h, std::string_view utf8) {
  h.world().input().QueueText(std::string(utf8));
}

void PressEditKey(Harness& h, EditKey key) {
  // Back goes out as a key press alone, while Enter sends both a key press and an edit key.
  if (key == EditKey::Back) return PressBack(h);
  if (key == EditKey::Enter) PressKey(h, KeyCode::Return);
  h.world().input().QueueEditKey(key);
}

void Paste(Harness& h, std::string_view text) {
  Clipboard::SetText(std::string(text));
  PressEditKey(h, EditKey::Paste);
}

}  // namespace engine::testkit
