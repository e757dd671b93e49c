/*
 * Feeds key and pointer events into the engine and checks what the static Input facade reports,
 * one frame at a time. Events queued between steps become visible in the next h.Step(). The key
 * tests read flags that a probe component records inside Update, while the pointer test samples
 * after the step has returned, so the flags of a frame must stay readable until the next one
 * begins.
 */
#include "platform/engine/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/testing/input_injection.h"

using namespace engine;
namespace tk = engine::testkit;

namespace {

// Samples the key facade the way game code does, once per Update.
class KeyProbe : public Component {
 public:
  KeyCode key = KeyCode::Escape;
  std::vector<std::string> frames;  // "down,held,up" flags per frame, e.g. "D.." or "..."

 protected:
  void Update() override {
    std::string s;
    s += Input::GetKeyDown(key) ? 'D' : '.';
    s += Input::GetKey(key) ? 'H' : '.';
    s += Input::GetKeyUp(key) ? 'U' : '.';
    frames.push_back(s);
  }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.world().scenes().Register("S", 0, [](Scene&) {});
    h.world().scenes().LoadScene("S");
    probe = GameObject::Create("probe")->AddComponent<KeyProbe>();
    // Gets the probe through its first frame. What it recorded is then dropped, so frames[0]
    // belongs to the first step a test makes itself.
    h.Step();
    probe->frames.clear();
  }
  testkit::Harness h;
  KeyProbe* probe = nullptr;
};

TEST_F(InputTest, BackKeyIsDownForExactlyOneFrame) {
  tk::PressBack(h);
  EXPECT_FALSE(h.world().input().IsKeyDown(KeyCode::Escape)) << "nothing before the next frame";
  h.Frames(3);
  // Press and release land in the same frame, so D and U are both set while H is not: the key is
  // already up when Update samples it.
  EXPECT_EQ(probe->frames, (std::vector<std::string>{"D.U", "...", "..."}));
}

TEST_F(InputTest, HeldKeyIsDownOnceHeldThroughoutAndUpOnce) {
  Input& in = h.world().input();
  in.QueueKey(KeyCode::Space, true);
  probe->key = KeyCode::Space;
  h.Step();
  in.QueueKey(KeyCode::Space, true);  // a platform key repeat is not a new press
  h.Step();
  h.Step();
  in.QueueKey(KeyCode::Space, false);
  h.Step();
  in.QueueKey(KeyCode::Space, false);  // a stray release of a key not held is ignored
  h.Step();
  // The repeat queued before the second step yields ".H.", not "DH.", and the second release
  // yields "..." instead of another U.
  EXPECT_EQ(probe->frames, (std::vector<std::string>{"DH.", ".H.", ".H.", "..U", "..."}));
}

TEST_F(InputTest, PointerFacadeReportsPressReleaseAndPosition) {
  struct Frame {
    bool down, held, up;
    Vec2 position;
  };
  std::vector<Frame> frames;
  auto sample = [&] {
    frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                      Input::mousePosition()});
  };
  tk::Press(h, {10, 20});
  h.Step();
  sample();
  tk::Move(h, {30, 40});
  h.Step();
  sample();
  tk::Release(h, {50, 60});
  h.Step();
  sample();
  tk::Tap(h, {70, 80});
  h.Step();
  sample();
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_TRUE(frames[0].down && frames[0].held && !frames[0].up);
  EXPECT_TRUE(!frames[1].down && frames[1].held && !frames[1].up);
  EXPECT_TRUE(!frames[2].down && !frames[2].held && frames[2].up);
  EXPECT_TRUE(frames[3].down && !frames[3].held && frames[3].up) << "a tap within one frame";
  EXPECT_EQ(frames[1].position, (Vec2{30, 40}));
  EXPECT_EQ(frames[3].position, (Vec2{70, 80}));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

}  // namespace
