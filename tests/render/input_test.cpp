/*
 * Checks the two routes by which input enters the engine: a replay script parsed into events with
 * frame numbers, and SDL events translated for the desktop window. Both feed a harness world, and
 * the following Step makes them readable from its input for that frame. Script and window points
 * are measured from the top, the canvas from the bottom, so y is turned over on the way in. The
 * window tests also follow focus loss, closing and quitting into the world and its components.
 */
#include "platform/engine/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "platform/engine/testing/harness.h"
#include "platform/render/desktop_window.h"
#include "platform/render/input_script.h"

using namespace platform;
using Kind = ScriptedInput::Kind;

namespace {

// An empty result means the script was refused. Callers that only need the events may leave error
// null.
std::optional<std::vector<ScriptedInput>> Parse(const std::string& text, std::string* error = nullptr) {
  std::istringstream in(text);
  std::string e;
  auto r = ParseInputScript(in, e);
  if (error) *error = e;
  return r;
}

TEST(InputScriptTest, TapsBecomeDownThenUpAndPointsAreMeasuredFromTheTop) {
  auto events = Parse("# replay\n\n5 tap 100 200\n2 key back   # back first\n5 down 0 1920\n7 move 1 2\n");
  ASSERT_TRUE(events);
  struct Expect {
    int frame;
    Kind kind;
    engine::Vec2 position;
  };
  // Events come out ordered by frame, and lines of the same frame keep their order, so the tap's
  // Down precedes the separate one. A tap on frame 5 is released on frame 6. With a canvas 1920
  // high, y 200 from the top becomes 1720.
  const Expect expected[] = {{2, Kind::Back, {0, 0}},
                             {5, Kind::Down, {100, 1720}},
                             {5, Kind::Down, {0, 0}},
                             {6, Kind::Up, {100, 1720}},
                             {7, Kind::Move, {1, 1918}}};
  // Stops here on a wrong count, since the loop indexes both lists.
  ASSERT_EQ(events->size(), std::size(expected));
  for (size_t i = 0; i < events->size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ((*events)[i].frame, expected[i].frame);
    EXPECT_EQ((*events)[i].kind, expected[i].kind);
    // A Back event has no point to compare.
    if (expected[i].kind != Kind::Back) {
      EXPECT_EQ((*events)[i].position, expected[i].position);
    }
  }
}

TEST(InputScriptTest, BadLinesAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"tap 1 2", "line 1: expected a frame number"},      {"1 tap 1", "line 1: expected X Y after tap"},
      {"\n0 tap 1 2", "line 2: frame must be from 1"},     {"3 key home", "line 1: the only key is 'back'"},
      {"3 swipe 1 2", "line 1: unknown event 'swipe'"},    {"3 up 1 2 3", "line 1: unexpected '3'"},
      {"3 down nan 2", "line 1: expected X Y after down"},
  };
  for (auto [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(Parse(text, &error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

TEST(InputScriptTest, EventsReachTheInputOnTheirFrame) {
  engine::testkit::Harness h;
  auto events = Parse("1 key back\n2 tap 540 960\n");
  ASSERT_TRUE(events);
  for (int frame = 1; frame <= 3; ++frame) {
    // Events are queued before the step that should show them. The tap of frame 2 therefore
    // presses on 2 and releases on 3, and Escape counts as down on frame 1 only.
    QueueScriptedInput(*events, frame, h.world());
    h.Step();
    const engine::Input& in = h.world().input();
    EXPECT_EQ(in.IsKeyDown(engine::KeyCode::Escape), frame == 1) << frame;
    EXPECT_EQ(in.pointerDownThisFrame(), frame == 2) << frame;
    EXPECT_EQ(in.pointerUpThisFrame(), frame == 3) << frame;
  }
  // The last position is still there after the release.
  EXPECT_EQ(h.world().input().lastPointerPosition(), (engine::Vec2{540, 960}));
}

TEST(InputScriptTest, TextLinesTypeTheRestOfTheLineOnTheirFrame) {
  engine::testkit::Harness h;
  // Covers a trailing comment, a Windows line end and a tab as separator.
  auto events = Parse("2 text ۰۹۱۲ 34 5  # the number\r\n3 text\tabc\n");
  ASSERT_TRUE(events);
  ASSERT_EQ(events->size(), 2u);
  EXPECT_EQ((*events)[0].kind, Kind::Text);
  EXPECT_EQ((*events)[0].text, "۰۹۱۲ 34 5") << "inner spaces kept, the comment and line end dropped";
  EXPECT_EQ((*events)[1].text, "abc");
  std::string error;
  // Spaces alone are no text to type.
  EXPECT_FALSE(Parse("4 text   \n", &error));
  EXPECT_EQ(error, "line 1: expected the text to type after text");
  for (int frame = 1; frame <= 3; ++frame) {
    QueueScriptedInput(*events, frame, h.world());
    h.Step();
    const auto& typed = h.world().input().typedInput();
    if (frame == 1) {
      EXPECT_TRUE(typed.empty());
    } else {
      ASSERT_EQ(typed.size(), 1u) << frame;
      // The first event belongs to frame 2, so frame 2 reads index 0 and frame 3 index 1. A size
      // of 1 on frame 3 also shows that frame 2's text was not carried over.
      EXPECT_EQ(typed[0].text, (*events)[frame - 2].text);
    }
  }
}

// Window events as the desktop window translates them, on a 540 × 960 window (half the canvas).
class WindowEventsTest : public ::testing::Test {
 protected:
  // Translates one event and runs a frame, so the this-frame flags can be checked straight after.
  // Tests that need several events in one frame call Translate themselves and step once.
  void Send(SDL_Event e) {
    DesktopWindow::Translate(e, Viewport::Fit(540, 960), h.world());
    h.Step();
  }
  // which is the mouse id; passing SDL_TOUCH_MOUSEID marks a click that SDL made from a touch.
  SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  engine::testkit::Harness h;
};

TEST_F(WindowEventsTest, MouseAndTouchBecomePointerEventsInCanvasUnits) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 60));
  EXPECT_TRUE(h.world().input().pointerDownThisFrame());
  // The window is half canvas size: x is 100 × 2, and y is (960 - 60) × 2 = 1800.
  EXPECT_EQ(h.world().input().lastPointerPosition(), (engine::Vec2{200, 1800}));
  Send(Mouse(SDL_MOUSEBUTTONUP, 100, 60));
  EXPECT_TRUE(h.world().input().pointerUpThisFrame());

  // A touch comes with a synthetic mouse copy, which must not count twice.
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  // SDL gives touch positions as fractions of the window from its top left, so this is x 0.5 ×
  // 1080 = 540 and y 0.75 × 1920 = 1440.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  // Sent without a step, so the copy falls in the same frame as the finger; had it been accepted,
  // there would be two pointer events.
  DesktopWindow::Translate(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID), Viewport::Fit(540, 960),
                           h.world());
  Send(finger);
  ASSERT_EQ(h.world().input().pointerEvents().size(), 1u);
  EXPECT_EQ(h.world().input().pointerEvents()[0].position, (engine::Vec2{540, 1440}));
  EXPECT_NE(h.world().input().pointerEvents()[0].pointerId, 0) << "touches are not the mouse";
}

TEST_F(WindowEventsTest, TypedTextAndEditingKeysReachTheTextQueueInOrder) {
  auto key = [](SDL_Scancode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
  };
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "۰۹");
  const Viewport vp = Viewport::Fit(540, 960);
  // Nine events go in and seven entries are expected, because V without Ctrl and Insert without
  // Shift add nothing to the queue.
  for (const SDL_Event& e :
       {text, key(SDL_SCANCODE_BACKSPACE), key(SDL_SCANCODE_BACKSPACE, KMOD_NONE, 1), key(SDL_SCANCODE_HOME),
        key(SDL_SCANCODE_V), key(SDL_SCANCODE_V, KMOD_LCTRL), key(SDL_SCANCODE_INSERT, KMOD_RSHIFT),
        key(SDL_SCANCODE_INSERT), key(SDL_SCANCODE_KP_ENTER)})
    DesktopWindow::Translate(e, vp, h.world());
  // One step for the whole batch, so the queue shows the order within a single frame.
  h.Step();
  using engine::EditKey;
  std::vector<std::pair<std::string, EditKey>> got;
  // Typed characters and editing keys share one queue: an entry has either text, with key None, or
  // a key with empty text.
  for (const auto& t : h.world().input().typedInput()) got.emplace_back(t.text, t.key);
  const std::vector<std::pair<std::string, EditKey>> expected = {
      {"۰۹", EditKey::None}, {"", EditKey::Backspace}, {"", EditKey::Backspace}, {"", EditKey::Home},
      {"", EditKey::Paste},  {"", EditKey::Paste},     {"", EditKey::Enter}};
  EXPECT_EQ(got, expected) << "a held Backspace repeats; a bare V or Insert is no paste";
  EXPECT_TRUE(h.world().input().IsKeyDown(engine::KeyCode::Return)) << "Enter is still a key for the game";
}

TEST_F(WindowEventsTest, BackKeysCloseAndFocusReachTheWorld) {
  for (SDL_Scancode back : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = back;
    Send(e);
    EXPECT_TRUE(h.world().input().IsKeyDown(engine::KeyCode::Escape)) << back;
    // Releasing the key lets the next one in the list register as a fresh press.
    e.type = SDL_KEYUP;
    Send(e);
  }
  // One window event is reused for the three checks, changing only its inner code.
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(w);
  EXPECT_TRUE(h.world().paused());
  w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Send(w);
  EXPECT_FALSE(h.world().paused());
  w.window.event = SDL_WINDOWEVENT_CLOSE;
  Send(w);
  EXPECT_TRUE(h.world().quitRequested());
}

}  // namespace

namespace {

// Records the application events it hears, in order.
class AppEventLog : public engine::Component {
 public:
  // Has to be set before the world sends an application event, since both handlers use it without
  // a check.
  std::vector<std::string>* log = nullptr;
  void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { log->push_back("quit"); }
};

// Closing the window is a switch to the background and then a quit, so a level in play is charged
// as for the phone's background switch; a close while already in the background pauses once.
TEST_F(WindowEventsTest, ClosingTheGamePausesItBeforeItQuits) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event focusLost{};
  focusLost.type = SDL_WINDOWEVENT;
  focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<std::string> heard;
  };
  // The third case hears a single pause because losing focus has already paused the world when the
  // close arrives.
  const std::vector<Case> cases = {
      {"window close", {close}, {"pause", "quit"}},
      {"quit request", {quit}, {"pause", "quit"}},
      {"close after focus lost", {focusLost, close}, {"pause", "quit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A harness for each case, so the pause and quit of one do not carry over into the next.
    engine::testkit::Harness harness;
    std::vector<std::string> heard;
    engine::GameObject::Create("Listener")->AddComponent<AppEventLog>()->log = &heard;
    harness.Step();
    // A step after each event lets the focus loss take effect before the close is translated.
    for (const SDL_Event& e : c.events) {
      DesktopWindow::Translate(e, Viewport::Fit(540, 960), harness.world());
      harness.Step();
    }
    EXPECT_EQ(heard, c.heard);
    EXPECT_TRUE(harness.world().quitRequested());
  }
}

}  // namespace
