// One frame of the engine loop over a scene of the size a busy level reaches: 1,000 objects that each
// run an Update, and 200 tweens in flight.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/tween.h"
#include "platform/engine/world.h"

namespace {

class Ticker : public engine::Component {
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

void BM_WorldStep(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const int tweens = static_cast<int>(state.range(1));
  engine::World world;
  world.scenes().Register("Bench", 0, [](engine::Scene&) {});
  world.scenes().LoadScene("Bench");
  std::vector<engine::RectTransform*> transforms;
  for (int i = 0; i < objects; ++i) {
    auto* go = engine::GameObject::Create("object" + std::to_string(i));
    go->AddComponent<Ticker>();
    transforms.push_back(&go->transform());
  }
  // Endless loops keep the count of running tweens steady however many frames are measured.
  for (int i = 0; i < tweens; ++i) {
    engine::RectTransform* t = transforms[static_cast<size_t>(i) % transforms.size()];
    if (i % 2 == 0)
      engine::DOScale(t, 1.2f, 0.5f).SetEase(engine::Ease::OutBack).SetLoops(-1, engine::LoopType::Yoyo);
    else
      engine::DOAnchorPos(t, {100, 200}, 0.37f)
          .SetEase(engine::Ease::OutExpo)
          .SetLoops(-1, engine::LoopType::Yoyo);
  }
  world.Step(1.0 / 60);  // Awake/Start out of the way
  for (auto _ : state) world.Step(1.0 / 60);
  state.counters["tweens"] = world.tweens().ActiveCount();
}
BENCHMARK(BM_WorldStep)->Args({1000, 200})->Args({1000, 0})->Unit(benchmark::kMicrosecond);

// A level's teardown: a board of objects, each with a component that updates, destroyed in one frame.
void BM_DestroyBoard(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  engine::World world;
  world.scenes().Register("Bench", 0, [](engine::Scene&) {});
  world.scenes().LoadScene("Bench");
  for (auto _ : state) {
    state.PauseTiming();
    auto* board = engine::GameObject::Create("board");
    for (int i = 0; i < objects; ++i)
      engine::GameObject::Create("tile" + std::to_string(i), board)->AddComponent<Ticker>();
    world.Step(1.0 / 60);
    state.ResumeTiming();
    engine::Destroy(board);
    world.Step(1.0 / 60);
  }
}
BENCHMARK(BM_DestroyBoard)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
