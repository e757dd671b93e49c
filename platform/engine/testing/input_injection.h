#pragma once
#include <string_view>

#include "platform/engine/input.h"
#include "platform/engine/testing/harness.h"

namespace engine::testkit {

// Queues input the way the platform layer does. Every queued event is processed at the next Step,
// in the order queued; only Drag steps frames itself.

void Press(Harness& h, Vec2 point, int pointerId = 0);
void Move(Harness& h, Vec2 point, int pointerId = 0);
void Release(Harness& h, Vec2 point, int pointerId = 0);
// Press and release at the same point, both processed at the next Step.
void Tap(Harness& h, Vec2 point, int pointerId = 0);
// Taps the centre of the object's world rect. Throws std::runtime_error when no object has the path.
void Tap(Harness& h, std::string_view path);
void Tap(Harness& h, const GameObject& object);
void Tap(Harness& h, const Component& component);
// The centre of an object's world rect, where the taps above land.
Vec2 CentreOf(const GameObject& object);
// Presses at `from` and moves in `frames` equal steps to `to`, one step a frame: the press is processed
// at the first of the `frames` Steps taken here, and the last move, with the release at `to`, at the
// caller's next Step.
void Drag(Harness& h, Vec2 from, Vec2 to, int frames, int pointerId = 0);
// The phone's back key (Escape) pressed and released.
void PressBack(Harness& h);
void PressKey(Harness& h, KeyCode key);

// Text entry, as the desktop window sends it to the focused field: typed text (UTF-8), and editing keys.
// Enter also presses Return and Back presses the back key, as the real keys do.
void Type(Harness& h, std::string_view utf8);
void PressEditKey(Harness& h, EditKey key);
// Puts `text` on the in-process clipboard and presses the paste shortcut.
void Paste(Harness& h, std::string_view text);

}  // namespace engine::testkit
