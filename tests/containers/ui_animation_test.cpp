/*
 * Plays the popup animations on a bare box or a template and compares scale, position and alpha
 * with values worked out by hand. The fixture makes the box on first use and counts the time
 * stepped, so a test starts an animation, advances to a given moment and samples it. Further tests
 * parse the animation repository from JSON and look keys up through UIAnimationHandler. The last
 * one ties the two ends together by checking the keys named in the game's popup templates against
 * that repository.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/popups/popup_templates.h"
#include "foundation/popups/animations/alpha_animation.h"
#include "foundation/popups/animations/jelly_enter_animation.h"
#include "foundation/popups/animations/jelly_exit_animation.h"
#include "foundation/popups/animations/scale_animation.h"
#include "foundation/popups/animations/slide_from_animation.h"
#include "foundation/popups/animations/slide_to_animation.h"
#include "foundation/popups/animations/ui_animation_handler.h"
#include "foundation/popups/animations/ui_animation_repo.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/canvas_group.h"
#include "tests/containers/game_fixture.h"

namespace containers_test {
namespace {

using foundation::UIAnimationHandler;

// Frames of 1/128 s: every sample time below is then an exact sum of frame lengths.
constexpr double kFrame = 1.0 / 128;

class UIAnimationTest : public GameTest {
 protected:
  RectTransform& Box() {
    if (!_box) _box = &GameObject::Create("Box")->transform();
    return *_box;
  }
  // Steps to `seconds` after the animation was started (it first advances in the next frame).
  void RunTo(double seconds) {
    // Only moves forward, so sample times must ascend, and the count is never reset, so the
    // animation must start before the first call. A time between frames is rounded up: 0.8 s takes
    // 103 frames and ends at 0.8047 s. The small tolerance prevents an extra frame.
    while (_elapsed + 1e-9 < seconds) {
      h.Step(kFrame);
      _elapsed += kFrame;
    }
  }

 private:
  RectTransform* _box = nullptr;
  double _elapsed = 0;
};

TEST_F(UIAnimationTest, JellyEnterWithTheDefaultsPopsThenWobblesBackInShrinkingWaves) {
  foundation::JellyEnterAnimation jelly;
  // An odd starting scale shows that the animation sets its own start value and ignores what it
  // finds.
  Box().localScale = {0.3f, 0.3f, 0.3f};
  Tween tween = jelly.Play(&Box());
  EXPECT_FLOAT_EQ(Box().localScale.x, 0) << "baseFloatScale at once";
  // The pop, five waves with their pauses and a last wave without one: 0.125 + 0.55 + 0.06 = 0.735
  // s, so the tween is over by the sample at 0.8 s.
  EXPECT_NEAR(tween.Duration(), 0.125 + 5 * (0.06 + 0.05) + 0.06, 1e-5);

  // The pop ends at 0.125 s on the out-back curve; each wave of 0.06 s (out-quad) is followed by a
  // 0.05 s pause, in which its target holds.
  struct Sample {
    double at;
    float scale;
  };
  // After the pop, the distance from 1 changes sign and shrinks to three quarters with each wave:
  // -0.15, +0.1125, -0.084375 and so on, until the last wave lands on 1. From 0.2109375 on, the
  // samples before the last fall inside pauses. The second wave, for example, ends at 0.295 s and
  // holds until 0.345 s, so 0.3203125 reads its full target.
  const Sample samples[] = {{0.0625, 1.25f * 1.0876975f},  // past its target half way through
                            {0.125, 1.25},
                            {0.15625, 0.94185f},  // a little over half way down to 0.85
                            {0.2109375, 0.85},
                            {0.3203125, 1.1125},
                            {0.4296875, 0.915625},
                            {0.5390625, 1.06328125},
                            {0.6484375, 0.95253906},
                            {0.8, 1}};
  for (const Sample& s : samples) {
    RunTo(s.at);
    EXPECT_NEAR(Box().localScale.x, s.scale, 1e-4) << "at " << s.at << " s";
    EXPECT_FLOAT_EQ(Box().localScale.y, Box().localScale.x);
  }
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(UIAnimationTest, TheOtherKindsStartAndEndWhereTheirFieldsSay) {
  foundation::JellyExitAnimation exit;
  Tween tween = exit.Play(&Box());
  float peak = 0;
  while (tween.IsActive()) {
    h.Step(kFrame);
    // The swell ends at 0.15 s, or 19.2 frames, so no sample hits the exact peak; hence the 0.01
    // tolerance below.
    peak = std::max(peak, Box().localScale.x);
  }
  EXPECT_NEAR(peak, 1.15f, 0.01f) << "swells to 1 + overshoot in 0.15 s";
  EXPECT_FLOAT_EQ(Box().localScale.x, 0);

  foundation::ScaleAnimation scale;
  scale.from = {0.5f, 0.5f, 1};
  scale.to = {2, 2, 1};
  scale.Play(&Box());
  EXPECT_FLOAT_EQ(Box().localScale.x, 0.5f);
  h.RunFor(0.6, kFrame);
  EXPECT_FLOAT_EQ(Box().localScale.x, 2);

  Box().anchoredPosition = {10, 20};
  foundation::SlideFromAnimation slideFrom;
  slideFrom.offset = {0, -500};
  slideFrom.Play(&Box());
  // The offset is added to the resting position for the start, 20 - 500 = -480, and the slide ends
  // where the box stood before.
  EXPECT_EQ(Box().anchoredPosition, (Vec2{10, -480}));
  h.RunFor(0.6, kFrame);
  EXPECT_EQ(Box().anchoredPosition, (Vec2{10, 20}));

  foundation::SlideToAnimation slideTo;
  // Despite its name this is an offset from the current position, not a target: 10 + 300 = 310.
  slideTo.toDestination = {300, 0};
  slideTo.Play(&Box());
  h.RunFor(0.6, kFrame);
  EXPECT_EQ(Box().anchoredPosition, (Vec2{310, 20}));

  foundation::AlphaAnimation alpha;
  alpha.from = 0.25f;
  alpha.to = 0.75f;
  alpha.Play(&Box());
  auto* group = Box().gameObject().GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr) << "added when missing";
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  h.RunFor(0.6, kFrame);
  EXPECT_FLOAT_EQ(group->alpha, 0.75f);
}

TEST_F(UIAnimationTest, TheRepositoryReadsEveryKindAndFindsTheFirstExactKey) {
  foundation::UIAnimationRepo repo;
  LogCapture log;
  nlohmann::json::parse(R"({"animations": [
      {"$type": "Kashi.Foundation.UIAnimation.JellyExitAnimation, Kashi.Foundation", "key": "Out",
       "duration": 0.4, "overshoot": 0.2, "CloseEaseType": 27},
      {"$type": "Kashi.Foundation.UIAnimation.ScaleAnimation, Kashi.Foundation", "key": "Out"},
      {"$type": "Kashi.Foundation.UIAnimation.SlideFromAnimation, Kashi.Foundation", "key": "In",
       "easeType": 1, "offset": {"x": 0, "y": -300}},
      {"$type": "Game.Something.Unknown, Game", "key": "Lost"}
  ]})")
      .get_to(repo);
  EXPECT_EQ(repo.animations.size(), 3u) << "an unknown class is left out";
  EXPECT_TRUE(log.Contains("Game.Something.Unknown"));

  // Both entries keyed "Out" were kept, and the cast tells them apart: it would give null if the
  // later ScaleAnimation were returned.
  auto* out = dynamic_cast<foundation::JellyExitAnimation*>(repo.Get("Out"));
  ASSERT_NE(out, nullptr) << "the first of two with the key";
  EXPECT_FLOAT_EQ(out->duration, 0.4f);
  EXPECT_FLOAT_EQ(out->overshoot, 0.2f);
  EXPECT_EQ(out->CloseEaseType, Ease::OutBack);
  EXPECT_EQ(out->easeType, Ease::OutQuad) << "absent fields keep their defaults";
  EXPECT_FLOAT_EQ(out->shrinkScale, 0);
  auto* in = dynamic_cast<foundation::SlideFromAnimation*>(repo.Get("In"));
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->offset, (Vec2{0, -300}));
  EXPECT_EQ(in->easeType, Ease::Linear);
  EXPECT_EQ(repo.Get("in"), nullptr) << "keys are case-sensitive";
}

TEST_F(UIAnimationTest, PlayAsyncFailsForAKeyWithoutAnAnimation) {
  bool failed = false;
  Spawn([](RectTransform* box, bool* failed) -> Task<> {
    try {
      co_await UIAnimationHandler::PlayAsync("NoSuchAnimation", box);
    } catch (const std::invalid_argument&) {
      *failed = true;
    }
  }(&Box(), &failed));
  // No frame was stepped, so the failure arrives at once. Playing a missing key throws, while
  // GetAnimation below answers null for the same key.
  EXPECT_TRUE(failed);
  EXPECT_EQ(UIAnimationHandler::GetAnimation("NoSuchAnimation"), nullptr);
  EXPECT_NE(UIAnimationHandler::GetAnimation("JellyEnter"), nullptr);
}

TEST_F(UIAnimationTest, EveryAnimationKeyOfTheGameTemplatesIsInTheRepository) {
  content::RegisterPopupTemplates(h.world().assets());
  int keysChecked = 0;
  for (const std::string& key : content::PopupTemplateKeys()) {
    GameObject* instance = Instantiate(key);
    for (auto* popup : instance->GetComponents<foundation::BasePopupController>())
      for (const std::string* animation : {&popup->enterAnimationKey, &popup->exitAnimationKey}) {
        // An empty or blank key means that the popup has no animation on that side, so there is
        // nothing to look up.
        if (animation->find_first_not_of(" \t") == std::string::npos) continue;
        EXPECT_NE(UIAnimationHandler::GetAnimation(*animation), nullptr)
            << "template \"" << key << "\" names the animation \"" << *animation << "\"";
        ++keysChecked;
      }
    Destroy(instance);
  }
  // Without this the test would pass even if no template named an animation.
  EXPECT_GT(keysChecked, 0);
  // Destroy only requests removal; the instances go at the end of a stepped frame.
  h.Step();
}

}  // namespace
}  // namespace containers_test
