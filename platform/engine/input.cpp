/*
 * Turns input queued at any time into one steady state per frame. BeginFrame empties the queues
 * into this frame's typed text, key sets and pointer events, and the static calls read that state
 * through the current world. Held keys and pressed pointers carry over between frames, while the
 * down and up marks last one frame.
 */
#include "platform/engine/input.h"

#include "platform/engine/world.h"

namespace engine {

void Input::QueuePointer(PointerPhase phase, Vec2 position, int pointerId) {
  _queuedPointer.push_back({phase, position, pointerId});
}

void Input::QueueKey(KeyCode key, bool down) {
  _queuedKeys.push_back({key, down});
}

void Input::QueueText(std::string utf8) {
  if (!utf8.empty()) _queuedTyped.push_back({std::move(utf8), EditKey::None});
}

void Input::QueueEditKey(EditKey key) {
  if (key != EditKey::None) _queuedTyped.push_back({{}, key});
}

void Input::BeginFrame() {
  _downThisFrame.clear();
  _upThisFrame.clear();
  _typed = std::move(_queuedTyped);
  // A moved-from vector is valid but unspecified, so it is cleared before new events are queued.
  _queuedTyped.clear();
  for (auto& k : _queuedKeys) {
    if (k.key == KeyCode::Escape && k.down && _textInputActive) {
      // The press is not added to _held, so unless Escape was already held, its release finds
      // nothing to erase and reports no key-up.
      _typed.push_back({{}, EditKey::Back});
      continue;
    }
    if (k.down) {
      // A key held down repeats on some platforms; only the first press counts as "down".
      if (_held.insert(k.key).second) _downThisFrame.insert(k.key);
    } else if (_held.erase(k.key)) {
      _upThisFrame.insert(k.key);
    }
  }
  _queuedKeys.clear();

  _pointerEvents = std::move(_queuedPointer);
  _queuedPointer.clear();
  // A tap pressed and released within one frame sets both flags, though that pointer is no longer
  // held afterwards.
  _pointerDown = _pointerUp = false;
  for (auto& e : _pointerEvents) {
    _lastPointerPosition = e.position;
    if (e.phase == PointerPhase::Down) {
      _pointerDown = true;
      _pressedPointers.insert(e.pointerId);
    } else if (e.phase == PointerPhase::Up) {
      _pointerUp = true;
      _pressedPointers.erase(e.pointerId);
    }
  }
}

bool Input::GetKeyDown(KeyCode key) {
  return World::Current().input().IsKeyDown(key);
}
bool Input::GetKey(KeyCode key) {
  return World::Current().input().IsKeyHeld(key);
}
bool Input::GetKeyUp(KeyCode key) {
  return World::Current().input().IsKeyUp(key);
}
bool Input::GetMouseButtonDown(int button) {
  return button == 0 && World::Current().input().pointerDownThisFrame();
}
bool Input::GetMouseButton(int button) {
  return button == 0 && World::Current().input().pointerHeld();
}
bool Input::GetMouseButtonUp(int button) {
  return button == 0 && World::Current().input().pointerUpThisFrame();
}
Vec2 Input::mousePosition() {
  return World::Current().input().lastPointerPosition();
}

}  // namespace engine
