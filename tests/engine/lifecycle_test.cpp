/*
 * Pins down the order and timing of component callbacks, deferred destruction, scene loading,
 * fixed steps and transform placement. Probes append "id.Callback" to a global log that SetUp
 * clears, and tests compare either the whole sequence or its tail. Frames advance only through
 * h.Step(), so a test can look at the state between a request such as Destroy and the end of the
 * frame that carries it out. The transform tests take no step: they set fields and read the
 * resulting placement straight back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/time.h"

using namespace engine;

namespace {
std::vector<std::string> gCalls;

class Probe : public Component {
 public:
  std::string id;
  Probe* peer = nullptr;
  bool peerWiredAtAwake = false;
  int updates = 0, fixed = 0;

 protected:
  void Awake() override {
    // Samples the wiring at the moment of Awake, which tells whether the code that sets peer had
    // already run.
    peerWiredAtAwake = peer != nullptr;
    gCalls.push_back(id + ".Awake");
  }
  void OnEnable() override { gCalls.push_back(id + ".OnEnable"); }
  void Start() override { gCalls.push_back(id + ".Start"); }
  void Update() override {
    // Only the first Update is logged, so expected sequences don't grow with the number of frames;
    // the counter still goes up on every call.
    if (updates++ == 0) gCalls.push_back(id + ".Update");
  }
  void FixedUpdate() override { ++fixed; }
  void OnDisable() override { gCalls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { gCalls.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    h.world().scenes().Register("A", 0, [](Scene&) { GameObject::Create("rootA"); });
    h.world().scenes().Register("B", 1, [](Scene&) { GameObject::Create("rootB"); });
    // The scene is loaded without a step, and its builder has run by the time the test body
    // starts: one test finds rootA before stepping.
    h.world().scenes().LoadScene("A");
  }
  testkit::Harness h;
};

TEST_F(LifecycleTest, AwakeRunsAfterTheWholeTemplateIsBuiltAndStartBeforeFirstUpdate) {
  Probe* a = nullptr;
  Instantiate([&](GameObject& root) {
    a = root.AddComponent<Probe>();
    a->id = "a";
    auto* child = GameObject::Create("child", &root);
    auto* b = child->AddComponent<Probe>();
    b->id = "b";
    a->peer = b;  // wired after AddComponent: Awake must not have run yet
  });
  // No frame has run yet. Awake and OnEnable come as a pair per component, parent before child,
  // while Start waits for the first step, where both Starts precede both Updates.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  EXPECT_TRUE(a->peerWiredAtAwake);
  h.Step();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                                              "b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesAtFirstActivation) {
  auto* go = GameObject::Create("sleeper");
  // Must come before AddComponent: on an active object Awake would be due without waiting for the
  // later SetActive(true).
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>();
  p->id = "p";
  h.Step();
  EXPECT_TRUE(gCalls.empty());
  go->SetActive(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  // Switched off again before a frame has run, so the probe has been woken and enabled but has
  // still not started.
  go->SetActive(false);
  EXPECT_EQ(gCalls.back(), "p.OnDisable");
  h.Step();
  EXPECT_EQ(p->updates, 0) << "Start and Update wait while inactive";
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadNullAfter) {
  auto* go = GameObject::Create("doomed");
  auto* child = GameObject::Create("child", go);
  auto* p = child->AddComponent<Probe>();
  p->id = "child";
  Ref<GameObject> ref(go);
  Ref<Probe> childRef(p);
  h.Step();
  Destroy(go);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  // Destroy on the parent has only been requested. The child's last entry is still its Update from
  // the step before, with no OnDisable yet.
  EXPECT_EQ(gCalls.back(), "child.Update");
  h.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(ref.Get(), nullptr);
  auto n = gCalls.size();
  // The second Update isn't logged, so the two newest entries are the teardown pair, which reached
  // the child through its destroyed parent.
  EXPECT_EQ(gCalls[n - 2], "child.OnDisable");
  EXPECT_EQ(gCalls[n - 1], "child.OnDestroy");
}

TEST_F(LifecycleTest, HandleOfAReusedSlotStaysNull) {
  auto* go = GameObject::Create("first");
  Ref<GameObject> old(go);
  Destroy(go);
  h.Step();
  auto* again = GameObject::Create("second");  // likely reuses the freed slot
  // Even if the new object sits in the same slot, the old handle must not resolve to it, so a
  // handle has to tell one occupant of a slot from the next.
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<GameObject>(again));
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASceneSwapAndOthersDoNot) {
  auto* keep = GameObject::Create("keeper");
  DontDestroyOnLoad(keep);
  Ref<GameObject> keepRef(keep), rootA(h.Find("rootA"));
  ASSERT_TRUE(rootA);
  h.world().scenes().LoadScene("B");
  h.Step();
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(rootA);
  EXPECT_NE(h.Find("rootB"), nullptr);
  EXPECT_EQ(h.world().scenes().GetActiveScene()->name(), "B");
}

TEST_F(LifecycleTest, AsyncAdditiveLoadReportsProgressThenCompletes) {
  auto op = h.world().scenes().LoadSceneAsync("B", LoadSceneMode::Additive);
  bool done = false;
  op->OnCompleted([&] { done = true; });
  // Progress goes from 0 at the request to 0.9 after one frame, with the callback still waiting,
  // and the load completes in the second frame. The unload below needs one frame.
  EXPECT_EQ(op->progress(), 0.f);
  h.Step();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(done);
  h.Step();
  EXPECT_TRUE(done);
  EXPECT_EQ(h.world().scenes().LoadedScenes().size(), 2u);
  EXPECT_EQ(h.world().scenes().GetActiveScene()->name(), "A") << "an additive load keeps the active scene";
  auto unload = h.world().scenes().UnloadSceneAsync("A");
  EXPECT_FALSE(unload->isDone());
  h.Step();
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(h.Find("rootA"), nullptr);
}

TEST_F(LifecycleTest, FixedStepsAreAccumulatedFromScaledTime) {
  auto* p = GameObject::Create("f")->AddComponent<Probe>();
  h.Step(0.01);  // Start
  int before = p->fixed;
  // The 0.01 left over from the first step counts: 0.05 alone holds two steps of 0.02, but 0.01 +
  // 0.05 = 0.06 holds three.
  h.Step(0.05);  // 0.06 accumulated in all → 3 steps
  EXPECT_EQ(p->fixed - before, 3);
  // With a time scale of 0 the 0.5 s step adds no scaled time, so the count stays at 3.
  Time::SetTimeScale(0);
  h.Step(0.5);
  EXPECT_EQ(p->fixed - before, 3);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  auto* go = GameObject::Create("host");
  auto* p = go->AddComponent<Probe>();
  p->id = "p";
  Destroy(p);
  h.Step();
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(gCalls.back(), "p.OnDestroy");
  EXPECT_TRUE(Ref<GameObject>(go));
}

namespace {
std::vector<std::string> gTicks;
class Ticker : public Component {
 public:
  std::string id;

 protected:
  void Update() override { gTicks.push_back(id); }
};
}  // namespace

TEST_F(LifecycleTest, ComponentsDestroyedInAnyOrderLeaveTheOthersUpdatingInCreationOrder) {
  std::vector<Ticker*> t;
  auto make = [&](const std::string& id) {
    auto* c = GameObject::Create(id)->AddComponent<Ticker>();
    c->id = id;
    t.push_back(c);
  };
  for (int i = 0; i < 6; ++i) make("t" + std::to_string(i));
  h.Step();
  // Starting from t0 to t5, removing t4 and t1 leaves t0, t2, t3, t5. Adding t6 and removing t0
  // and t5 then leaves t2, t3, t6, still in creation order.
  Destroy(t[4]);
  Destroy(t[1]);
  h.Step();  // the list closes its gaps at the end of this frame
  make("t6");
  Destroy(t[0]);
  Destroy(t[5]);  // slots read after the gaps closed
  h.Step();
  // Destroyed components go at the end of the frame and may still tick in it, so the log is
  // emptied and a further frame is measured.
  gTicks.clear();
  h.Step();
  EXPECT_EQ(gTicks, (std::vector<std::string>{"t2", "t3", "t6"}));
  Destroy(&t[3]->gameObject());
  h.Step();
  gTicks.clear();
  h.Step();
  EXPECT_EQ(gTicks, (std::vector<std::string>{"t2", "t6"}));
}

// ------------------------------------------------------------------ RectTransform

TEST_F(LifecycleTest, AnchoredPositionIsMeasuredFromTheAnchorsWithinTheParent) {
  auto* parent = GameObject::Create("parent");
  parent->transform().sizeDelta = {1080, 1920};
  parent->transform().anchoredPosition = {540, 960};
  auto* child = GameObject::Create("child", parent);
  auto& t = child->transform();
  t.anchorMin = t.anchorMax = {1, 0};  // bottom-right corner
  t.pivot = {1, 0};
  t.sizeDelta = {100, 50};
  t.anchoredPosition = {-10, 20};
  // The parent covers (0,0) to (1080,1920), so the anchor is its corner (1080, 0), and adding
  // (-10, 20) gives (1070, 20). The pivot is the child's own bottom-right corner, so its rect
  // starts at x = 1070 - 100 = 970.
  EXPECT_EQ(t.position(), Vec2(1070, 20));
  EXPECT_EQ(t.WorldRect(), (Rect{970, 20, 100, 50}));
  t.Stretch();
  EXPECT_EQ(t.WorldRect(), (Rect{0, 0, 1080, 1920}));
}

TEST_F(LifecycleTest, SetParentKeepsWorldPositionAndScaleWhenAsked) {
  auto* a = GameObject::Create("a");
  a->transform().anchoredPosition = {100, 100};
  a->transform().localScale = {2, 2, 1};
  auto* b = GameObject::Create("b");
  b->transform().anchoredPosition = {300, 500};
  b->transform().SetParent(&a->transform(), true);
  // With the world placement kept, the local values absorb the parent's: (300 - 100) / 2 = 100 and
  // (500 - 100) / 2 = 200, and the parent's scale of 2 is cancelled out.
  EXPECT_EQ(b->transform().position(), Vec2(300, 500));
  EXPECT_EQ(b->transform().lossyScale(), Vec2(1, 1));
  EXPECT_EQ(b->transform().localPosition(), Vec2(100, 200));
  auto* c = GameObject::Create("c");
  c->transform().anchoredPosition = {10, 10};
  c->transform().SetParent(&a->transform(), false);
  // Without keeping the world position, (10, 10) is read in the parent's space: 100 + 10 * 2 = 120
  // on both axes.
  EXPECT_EQ(c->transform().position(), Vec2(120, 120));
  EXPECT_EQ(a->transform().Find("c"), &c->transform());
  // c was attached after b, so index 0 shows that it really moved.
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(c->transform().GetSiblingIndex(), 0);
}

}  // namespace

TEST_F(LifecycleTest, APlacementAddsUpThroughEveryLevelOfADeepTree) {
  // Deeper than 64 levels the placement is read one level at a time; both ways must agree.
  GameObject* parent = nullptr;
  std::vector<GameObject*> chain;
  for (int i = 0; i < 70; ++i) {
    auto* go = GameObject::Create("n" + std::to_string(i), parent);
    go->transform().anchoredPosition = {1, 2};
    go->transform().sizeDelta = {200, 100};
    // The new object becomes the parent of the next one, so chain[d - 1] sits d levels deep.
    chain.push_back(parent = go);
  }
  // 64 and 65 lie on either side of the switch. Offsets of (1, 2) add up per level: at depth 65
  // the position is (65, 130), and the centred 200 by 100 rect starts at (-35, 80).
  for (int depth : {1, 10, 64, 65, 70}) {
    auto& t = chain[depth - 1]->transform();
    EXPECT_EQ(t.position(), Vec2(depth, 2.f * depth)) << depth;
    EXPECT_EQ(t.WorldRect(), (Rect{depth - 100.f, 2.f * depth - 50, 200, 100})) << depth;
  }
  auto& leaf = chain.back()->transform();
  leaf.Stretch();
  EXPECT_EQ(leaf.rect().size(), Vec2(200, 100));
}
