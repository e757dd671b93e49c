#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

// Keys the game reads. Escape is the phone's back key.
enum class KeyCode {
  None = 0,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Delete,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
};

enum class PointerPhase { Down, Move, Up };

// Keys that edit the focused text field. Back is the back key while a field has focus; Paste is the
// platform's paste shortcut, whose text the field reads from the Clipboard.
enum class EditKey { None, Backspace, Delete, Left, Right, Home, End, Enter, Back, Paste };

// One piece of text entry, in the order typed: either typed text (UTF-8) or an editing key.
struct TypedInput {
  std::string text;
  EditKey key = EditKey::None;
};

// One raw pointer event, in canvas units (1080 × 1920, origin bottom-left, y up).
struct PointerInput {
  PointerPhase phase;
  Vec2 position;
  int pointerId = 0;
};

// Raw input. The platform layer (the desktop window, the tests) queues events at any time; the frame
// moves them into this frame's state in BeginFrame, and the event system and game code read that
// state until the next frame. Game code uses the static facade, which reads the current world.
class Input {
 public:
  void QueuePointer(PointerPhase phase, Vec2 position, int pointerId = 0);
  void QueueKey(KeyCode key, bool down);
  void QueueText(std::string utf8);
  void QueueEditKey(EditKey key);

  void BeginFrame();

  // Set by the focused text field. While on, the platform shows its text entry (the desktop window
  // starts SDL text input), and the back key goes to the field as EditKey::Back instead of reaching
  // GetKeyDown: the first back press closes the keyboard, not the screen behind it.
  void SetTextInputActive(bool active) { _textInputActive = active; }
  bool textInputActive() const { return _textInputActive; }

  // This frame's state.
  bool IsKeyDown(KeyCode key) const { return _downThisFrame.contains(key); }
  bool IsKeyHeld(KeyCode key) const { return _held.contains(key); }
  bool IsKeyUp(KeyCode key) const { return _upThisFrame.contains(key); }
  const std::vector<PointerInput>& pointerEvents() const { return _pointerEvents; }
  bool pointerDownThisFrame() const { return _pointerDown; }
  bool pointerUpThisFrame() const { return _pointerUp; }
  bool pointerHeld() const { return !_pressedPointers.empty(); }
  Vec2 lastPointerPosition() const { return _lastPointerPosition; }
  const std::vector<TypedInput>& typedInput() const { return _typed; }

  // --- facade over the current world's input ---
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Button 0 is the primary pointer (left mouse button or any touch); others never fire.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();

 private:
  struct QueuedKey {
    KeyCode key;
    bool down;
  };
  std::vector<PointerInput> _queuedPointer;
  std::vector<QueuedKey> _queuedKeys;
  std::vector<TypedInput> _queuedTyped;
  std::vector<TypedInput> _typed;
  bool _textInputActive = false;

  std::vector<PointerInput> _pointerEvents;
  std::set<KeyCode> _held, _downThisFrame, _upThisFrame;
  std::set<int> _pressedPointers;
  bool _pointerDown = false;
  bool _pointerUp = false;
  Vec2 _lastPointerPosition{0, 0};
};

}  // namespace engine
