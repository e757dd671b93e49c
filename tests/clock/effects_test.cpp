/*
 * Plays visual effects on a tile in a canvas and checks where they appear, what they emit and what
 * stopping them removes. Requests go through the effect manager to the player component that the
 * fixture records in the container, and the player makes an object from a registered template and
 * hands back a reference to it. That reference is what a caller later stops, and it turns empty
 * once the object is destroyed. Destruction and emission need a frame, so the tests step the world
 * before looking at either.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "clock_fixture.h"
#include "content/effects/effect_templates.h"
#include "foundation/effects/visual_effect_manager.h"
#include "foundation/effects/visual_effect_player.h"
#include "platform/engine/ui/canvas.h"
#include "platform/media/particle_system.h"

using namespace clock_test;
using foundation::MainContainer;
using foundation::VisualEffectName;

namespace {

// Builds on the clock fixture for its services and asset roots; the game server is not started
// here.
class EffectsTest : public ClockFixture {
 protected:
  void SetUp() override {
    ClockFixture::SetUp();
    // Templates must be known to the asset store before the first play, which looks them up by
    // key.
    content::RegisterEffectTemplates(h.world().assets());
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    player = canvas->AddComponent<foundation::VisualEffectPlayer>();
    // The manager is reached through the container, so the player has to be recorded there before
    // Play is called.
    MainContainer::VisualEffectPlayer() = player;
    tile = &engine::GameObject::Create("Tile", canvas)->transform();
    // Gives the tile a child of its own, so that being drawn on top can be told from being the
    // only child.
    engine::GameObject::Create("Sibling", &tile->gameObject());
  }
  // Runs a play request to its end; effects are made within the call.
  engine::Ref<engine::GameObject> Play(VisualEffectName name, engine::Vec2 area = {200, 250}, bool onTop = true) {
    engine::Ref<engine::GameObject> made;
    bool done = false;
    // The coroutine takes what it needs as parameters and captures nothing: parameters are kept in
    // its frame, whereas the lambda object is a temporary that ends with this statement. The
    // results come back through references to the locals above.
    engine::Spawn([](foundation::VisualEffectManager& m, VisualEffectName n, engine::RectTransform* t,
                     engine::Vec2 a, bool top, engine::Ref<engine::GameObject>& out, bool& d) -> engine::Task<> {
      out = co_await m.Play(n, t, engine::Vec3(30, -40, 0), a, top, false);
      d = true;
    }(*MainContainer::VisualEffectManager(), name, tile, area, onTop, made, done));
    // No frame has been stepped, so this holds only if the effect was made within the call.
    EXPECT_TRUE(done);
    return made;
  }

  foundation::VisualEffectPlayer* player = nullptr;
  engine::RectTransform* tile = nullptr;
};

// The area (200, 250) serves as the range of particle sizes: its x is the smallest start size and
// its y the largest.
TEST_F(EffectsTest, MagicPoofSitsOnItsTargetAtThePositionWithParticlesSizedInTheArea) {
  auto poof = Play(VisualEffectName::MagicPoof, {200, 250});
  ASSERT_TRUE(poof);
  EXPECT_EQ(poof->transform().parent(), tile);
  EXPECT_EQ(poof->transform().GetSiblingIndex(), tile->childCount() - 1) << "drawn above the target's children";
  EXPECT_FLOAT_EQ(poof->transform().localPosition().x, 30);
  EXPECT_FLOAT_EQ(poof->transform().localPosition().y, -40);
  // Particles come out on the first step, so there would be nothing to measure before it.
  h.Step();
  auto* particles = poof->GetComponent<platform::ParticleSystem>();
  ASSERT_GT(particles->particleCount(), 0);
  for (const auto& p : particles->particles()) {
    EXPECT_GE(p.startSize, 200);
    EXPECT_LE(p.startSize, 250);
  }
}

// Stopping destroys the instance only. The player's list still names the template after the object
// has gone.
TEST_F(EffectsTest, StoppingAnEffectRemovesItsObjectWhileTheTemplateStaysRecordedUntilTheSceneEnds) {
  auto effect = Play(VisualEffectName::Fire);
  MainContainer::VisualEffectManager()->Stop(effect);
  h.Step();
  EXPECT_FALSE(effect);
  EXPECT_EQ(player->tempParticleObjects(), std::vector<std::string>{"Effects/Fire"});
}

// Two effects play at once on the same tile, and a stop must act on the reference it is given and
// not on whichever effect was made first or last.
TEST_F(EffectsTest, EachCallerStopsTheEffectItMadeNeverAnEarlierOneStillPlaying) {
  auto first = Play(VisualEffectName::PartyConfetti);
  auto second = Play(VisualEffectName::Explode);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  MainContainer::VisualEffectManager()->Stop(second);
  h.Step();
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);

  // An animation effect makes nothing, so stopping what it gave must leave the confetti alone.
  engine::Ref<engine::GameObject> none{engine::GameObject::Create("placeholder")};
  engine::Spawn([](foundation::VisualEffectPlayer& p, engine::RectTransform* t,
                   engine::Ref<engine::GameObject>& out) -> engine::Task<> {
    out = co_await p.Play(foundation::VisualEffectType::AnimationEffect, "Effects/Anything", t, {}, {}, false, false);
  }(*player, tile, none));
  EXPECT_FALSE(none);
  MainContainer::VisualEffectManager()->Stop(none);
  h.Step();
  EXPECT_TRUE(first);
}

// Bad data is reported as an exception out of the awaited task, and an object made before the
// fault was found must not stay on the tile.
TEST_F(EffectsTest, DesignerDataErrorsFailTheCall) {
  struct Case {
    const char* what;
    // Held as functions so that each task is created inside the loop, under its own trace label.
    std::function<engine::Task<engine::Ref<engine::GameObject>>()> play;
  } cases[] = {
      {"an unknown type",
       [&] { return player->Play(static_cast<foundation::VisualEffectType>(7), "Effects/Hit", tile, {}, {}, false, false); }},
      {"a template without particles",
       [&] {
         h.world().assets().RegisterTemplate("Effects/Empty", [](engine::GameObject&) {});
         return player->Play(foundation::VisualEffectType::ParticleEffect, "Effects/Empty", tile, {}, {}, false, false);
       }},
      {"a missing template",
       [&] { return player->Play(foundation::VisualEffectType::ParticleEffect, "Effects/None", tile, {}, {}, false, false); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool failed = false;
    engine::Spawn([](engine::Task<engine::Ref<engine::GameObject>> t, bool& f) -> engine::Task<> {
      // The exception surfaces at the co_await, so it has to be caught within the coroutine.
      try {
        co_await std::move(t);
      } catch (const std::exception&) {
        f = true;
      }
    }(c.play(), failed));
    EXPECT_TRUE(failed);
  }
  h.Step();
  // The one child is the fixture's Sibling; the step before lets pending destruction finish.
  EXPECT_EQ(tile->childCount(), 1) << "nothing is left behind";
}

// The loop walks the numeric values from 0 up to PartyConfetti, so a name added after that one is
// reached only if the bound moves with it.
TEST_F(EffectsTest, EveryNamedEffectOfTheShippedRepositoryPlays) {
  for (int n = 0; n <= static_cast<int>(VisualEffectName::PartyConfetti); ++n) {
    SCOPED_TRACE(n);
    auto effect = Play(static_cast<VisualEffectName>(n));
    ASSERT_TRUE(effect);
    // Effects are left running from one round to the next; the count is read from the object just
    // returned, so earlier ones do not affect it.
    h.RunFor(0.1);
    EXPECT_GT(effect->GetComponent<platform::ParticleSystem>()->particleCount(), 0);
  }
}

}  // namespace
