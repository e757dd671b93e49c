/*
 * Exercises the shared popups and small interface parts: what their buttons run, how they animate,
 * and when they let go of textures. Tests queue a popup or build a small object tree, advance
 * simulated time past an animation, tap by object path, and then look at the callbacks that ran
 * and at whether the object still exists. Objects that close themselves are watched through a Ref,
 * since a raw pointer would dangle. Texture tests write their own pictures and compare the asset
 * system's reference counts before and after the owner goes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/popups/popup_templates.h"
#include "content/scenes/game_scenes.h"
#include "app/composition/main_menu_container.h"
#include "foundation/popups/animated_error.h"
#include "foundation/popups/base_data_button.h"
#include "foundation/popups/bool_result.h"
#include "foundation/popups/flow_text_popup.h"
#include "foundation/popups/int_result_model.h"
#include "foundation/popups/preview_popup.h"
#include "foundation/popups/spinning_mini_loading_handler.h"
#include "foundation/popups/string_result_model.h"
#include "foundation/popups/text_popup.h"
#include "foundation/popups/toggle_animator.h"
#include "foundation/popups/yes_no_popup.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/render/png_io.h"
#include "tests/containers/game_fixture.h"

namespace containers_test {
namespace {

// Registers the popup templates on top of the game fixture and makes a texture folder on demand;
// tests that need no pictures never touch the disk for them.
class CommonPopupsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    content::RegisterPopupTemplates(h.world().assets());
  }
  void TearDown() override {
    // The path stays empty unless AddTexture ran, so there is a folder to delete only then.
    if (!_textures.empty()) std::filesystem::remove_all(_textures);
  }

  // Pictures of one colour under a temporary asset root searched first.
  void AddTexture(const std::string& key, int width, int height) {
    // The first call creates the root and puts it ahead of the existing ones; later calls add
    // files to the same root, so it is registered once.
    if (_textures.empty()) {
      _textures =
          std::filesystem::temp_directory_path() /
          ("kashi_popups_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
      auto roots = h.world().assets().Roots();
      roots.insert(roots.begin(), _textures);
      h.world().assets().SetRoots(roots);
    }
    // Keys may contain folders, such as "powerups/Magnet", so the parent directory is made for
    // each picture.
    auto path = _textures / "textures" / (key + ".png");
    std::filesystem::create_directories(path.parent_path());
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFF3366CCu);
    ASSERT_TRUE(platform::WritePng(path.string(), pixels.data(), width, height, width));
  }

  // Shows a queued popup and waits for its enter animation to end.
  template <class T>
  T* Open(const std::string& key) {
    T* popup = popups().ShowPopup<T>(key);
    h.RunFor(1.0);
    return popup;
  }

  std::filesystem::path _textures;
};

TEST_F(CommonPopupsTest, YesNoButtonsRunTheirCallbackThenCloseAndTheCloseButtonRunsNone) {
  struct Case {
    const char* button;
    bool withSubmit;
    bool withCancel;
    std::vector<std::string> ran;
  };
  // The last case leaves the cancel callback unset: the button must still close the popup and run
  // nothing.
  const Case cases[] = {
      {"SubmitButton", true, true, {"submit"}},
      {"CancelButton", true, true, {"cancel"}},
      {"CloseButton", true, true, {}},
      {"CancelButton", true, false, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ran;
    foundation::YesNoPopupData data{
        "خروج از مرحله", "مطمئنی می‌خوای بری؟", "آره", "نه", nullptr, nullptr};
    // The callbacks refer to this iteration's `ran`, which is sound because the popup is gone
    // before the iteration ends.
    if (c.withSubmit) data.OnSubmit = [&] { ran.push_back("submit"); };
    if (c.withCancel) data.OnCancel = [&] { ran.push_back("cancel"); };
    auto* popup = popups().ShowPopup<foundation::YesNoPopup>("YesNoPopup");
    popup->Setup(data);
    Ref<GameObject> object = &popup->gameObject();
    h.RunFor(1.0);
    EXPECT_EQ(popup->title->text, "خروج از مرحله");
    EXPECT_EQ(popup->submitButtonTitle->text, "آره");

    testkit::Tap(h, *object->transform().Find(std::string("Panel/") + c.button));
    // One step delivers the tap, and the callback has run by then, before the exit animation is
    // waited for below. This is what fixes the order of callback first, closing second.
    h.Step();
    EXPECT_EQ(ran, c.ran) << c.button;
    h.RunFor(0.5);
    EXPECT_FALSE(object) << c.button << " closes the popup";
  }
}

// Setup adds its click handlers to those already there instead of replacing them, so one click
// after two calls submits twice. Code that shows a popup must therefore call Setup once for it.
TEST_F(CommonPopupsTest, YesNoSetupTwiceDoublesTheHandlers) {
  int submits = 0;
  auto* popup = popups().ShowPopup<foundation::YesNoPopup>("YesNoPopup");
  foundation::YesNoPopupData data{"", "", "", "", [&] { ++submits; }, nullptr};
  popup->Setup(data);
  popup->Setup(data);
  h.RunFor(1.0);
  // Invoking the event directly leaves tapping and closing out of the count.
  popup->submitButton->onClick.Invoke();
  EXPECT_EQ(submits, 2);
}

TEST_F(CommonPopupsTest, TextPopupShowsItsTextsAndEachCloseButtonClosesIt) {
  for (const char* button : {"Panel/OkButton", "Panel/CloseButton"}) {
    auto* popup = popups().ShowPopup<foundation::TextPopup>("TextPopup");
    popup->ChangeTitle("خطا!!");
    popup->ChangeText("ویدیو رو کامل ندیدی!!");
    bool closed = false;
    // Set before the tap, and `closed` outlives the popup, which is gone by the end of the
    // iteration.
    popup->OnClose = [&] { closed = true; };
    Ref<GameObject> object = &popup->gameObject();
    h.RunFor(1.0);
    EXPECT_EQ(popup->title->text, "خطا!!");
    EXPECT_EQ(popup->text->text, "ویدیو رو کامل ندیدی!!");
    testkit::Tap(h, *object->transform().Find(button));
    h.RunFor(0.5);
    EXPECT_TRUE(closed) << button;
    EXPECT_FALSE(object) << button;
  }
}

// Taps that land while a popup animates out, and a second CloseSelf, change nothing: the
// continuation and the first button's callback run once.
TEST_F(CommonPopupsTest, APopupClosingTakesNoMoreTapsAndClosesOnce) {
  struct Case {
    const char* key;
    std::vector<const char*> taps;  // the first closes; the rest land during the exit animation
  };
  const Case cases[] = {
      {"YesNoPopup", {"Panel/SubmitButton", "Panel/SubmitButton", "Panel/CancelButton"}},
      {"YesNoPopup", {"Panel/CancelButton", "Panel/SubmitButton"}},
      {"TextPopup", {"Panel/OkButton", "Panel/OkButton", "Panel/CloseButton"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.taps[0]);
    std::vector<std::string> ran;
    int closes = 0;
    foundation::BasePopupController* popup = popups().ShowPopup(c.key);
    ASSERT_NE(popup, nullptr);
    // Without an exit animation the popup could vanish on the first tap, and the later taps would
    // have nothing to land on.
    ASSERT_FALSE(popup->exitAnimationKey.empty()) << "the case needs an exit animation";
    // Only the yes/no popup takes callbacks; for the text popup the cast gives null, `ran` stays
    // empty and the expected count below is 0.
    if (auto* yesNo = dynamic_cast<foundation::YesNoPopup*>(popup))
      yesNo->Setup({"", "", "", "", [&] { ran.push_back("submit"); }, [&] { ran.push_back("cancel"); }});
    popup->OnClose = [&] { ++closes; };
    Ref<GameObject> object = &popup->gameObject();
    h.RunFor(1.0);
    for (const char* button : c.taps) {
      // Up to three taps, one step each, must fit inside the exit animation. If that animation is
      // made much shorter, this assertion stops the test before a dead object is used.
      ASSERT_TRUE(object) << button << " still animating out";
      testkit::Tap(h, *object->transform().Find(button));
      h.Step();
    }
    // Asks for a second close while the first is still running. OnClose must still be counted
    // once, which is checked after the popup has gone.
    engine::Spawn(object->GetComponent<foundation::BasePopupController>()->CloseSelf());
    h.RunFor(1.0);
    EXPECT_FALSE(object);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(ran.size(), std::string(c.key) == "YesNoPopup" ? 1u : 0u) << "the first button's callback only";
  }
}

TEST_F(CommonPopupsTest, TheSpinnerTicksThroughWholeStepsForEver) {
  GameObject* holder = GameObject::Create("Spinner");
  RectTransform* wheel = &GameObject::Create("Wheel", holder)->transform();
  // The build function fills in the wheel, the section count and the duration while the spinner is
  // being made, before any frame runs.
  Instantiate(
      [wheel](GameObject& root) {
        auto* spinner = root.AddComponent<foundation::SpinningMiniLoadingHandler>();
        spinner->spinningObject = wheel;
        spinner->sectionNumber = 3;
        spinner->duration = 0.1f;
      },
      holder);
  // Samples in the middle of each 0.1 s step, 0.025 s frames.
  const std::pair<int, float> samples[] = {{2, 120}, {6, 240}, {10, 360}, {14, 120}, {18, 240}};
  // Three sections give steps of 360 / 3 = 120 degrees, and four frames of 0.025 s make one 0.1 s
  // step. Frame 2 is thus inside the first step at 120, frame 6 at 240 and frame 10 at 360; frame
  // 14 is back at 120, so a full turn reads as 360 and not 0.
  int frame = 0;
  for (auto [at, angle] : samples) {
    // `frame` carries over between samples, so each pass steps only the difference.
    while (frame < at) {
      h.Step(0.025);
      ++frame;
    }
    EXPECT_FLOAT_EQ(wheel->localRotation, angle) << "after " << at << " frames";
  }
}

TEST_F(CommonPopupsTest, AnAnimatedErrorGrowsFadesAndGoesOrGoesAtOnceWithWhatHoldsIt) {
  GameObject* holder = GameObject::Create("Holder");
  Ref<GameObject> error = Instantiate("AnimatedError");
  auto* animated = error->GetComponent<foundation::AnimatedError>();
  // Setup also moves the error under the given parent, which ties its life to that holder, as the
  // second half of the test shows.
  animated->Setup(&holder->transform(), "کد اشتباهه");
  EXPECT_EQ(error->parent(), holder);
  Text* text = animated->errorText.Get();
  EXPECT_EQ(text->text, "کد اشتباهه");

  float largest = 0;
  // Samples the scale through the growth and slightly beyond it, keeping the peak, because the
  // growth ends between two samples.
  while (Time::realtimeSinceStartup() < 0.6) {
    h.Step(0.05);
    largest = std::max(largest, error->transform().localScale.x);
  }
  EXPECT_GT(largest, 1.85f);
  EXPECT_LT(largest, 2.f) << "no snap to the full size at the end of the growth";
  // About 1.85 s have passed by the end of this run. Taking off the 0.5 s growth leaves 1.35 s of
  // fading, and 1 - 1.35 / 2.5 = 0.46 is the expected alpha.
  h.RunFor(1.25, 0.05);
  EXPECT_NEAR(text->color.a, 1 - (1.85f - 0.5f) / 2.5f, 0.03f) << "1.35 s into the 2.5 s fade";
  // This brings the total to about 3.25 s, past the 0.5 s growth plus the 2.5 s fade.
  h.RunFor(1.4, 0.05);
  EXPECT_FALSE(error) << "gone once faded";

  Ref<GameObject> second = Instantiate("AnimatedError");
  second->GetComponent<foundation::AnimatedError>()->Setup(&holder->transform(), "دوباره");
  h.RunFor(1.0, 0.05);
  // Deactivating the holder is enough to request the error's destruction at once; the object
  // itself disappears with the next step.
  holder->SetActive(false);
  EXPECT_TRUE(second->IsDestroyRequested()) << "goes with the popup that holds it";
  h.Step();
  EXPECT_FALSE(second);
}

// The duration is shared by the floating texts, not stored in each, so showing a second one
// changes how long the first lasts.
TEST_F(CommonPopupsTest, TwoFloatingTextsBothUseTheLatestDuration) {
  content::RegisterGameContent(h.world());
  // Show needs the main menu's view, so the scene has to be loaded first; the next test covers its
  // absence.
  h.world().scenes().LoadScene("MainMenu", LoadSceneMode::Additive);
  Ref<foundation::FlowTextPopup> first =
      foundation::FlowTextPopup::Show("۱۰۰ سکه خرج شد", Color::White(), 1.5f);
  const Vec2 start = first->startPos;
  h.RunFor(0.5);
  EXPECT_GT(first->transform().localPosition().y, start.y) << "rises";
  Ref<foundation::FlowTextPopup> second = foundation::FlowTextPopup::Show("آواتار خریدی", Color::White(), 3);
  EXPECT_FLOAT_EQ(foundation::FlowTextPopup::Duration(), 3);
  h.RunFor(1.5);  // 2 s in: past the first toast's own 1.5 s
  ASSERT_TRUE(first) << "the first toast now lasts 3 s too";
  EXPECT_GT(first->canvasGroup->alpha, 0.f);
  // Now 3.1 s into the first text, past the shared 3 s, but 2.6 s into the second. The last 0.5 s
  // takes the second to 3.1 s as well.
  h.RunFor(1.1);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  h.RunFor(0.5);
  EXPECT_FALSE(second);
}

TEST_F(CommonPopupsTest, AFloatingTextNeedsTheMainMenuView) {
  // No scene is loaded here, and the call reports that by throwing instead of returning an empty
  // Ref.
  EXPECT_THROW(foundation::FlowTextPopup::Show("سلام", Color::White(), 1), std::logic_error);
}

TEST_F(CommonPopupsTest, AToggleSwitchedTwiceWithinItsMoveStopsAndHeadsForTheSecondSide) {
  // The two pictures differ in size so that the knob's size tells which one is showing.
  AddTexture("OnToggle", 70, 70);
  AddTexture("OffToggle", 60, 60);
  GameObject* root = GameObject::Create("Switch");
  auto* toggle = root->AddComponent<Toggle>();
  GameObject* bar = GameObject::Create("Bar", root);
  bar->transform().sizeDelta = {200, 60};
  auto* knob = GameObject::Create("Knob", bar)->AddComponent<RawImage>();
  auto* animator = root->AddComponent<foundation::ToggleAnimator>();
  animator->toggle = toggle;
  animator->toggleBallIMage = knob;
  animator->toggleBarRect = &bar->transform();
  // The knob rests at half the bar's width less this offset: 200 / 2 - 20 = 80, so -80 when off
  // and 80 when on.
  animator->offset = 20;
  h.Step();
  RectTransform& t = knob->rectTransform();
  EXPECT_FLOAT_EQ(t.localPosition().x, -80) << "off: placed at once on the left";
  EXPECT_EQ(t.sizeDelta, (Vec2{60, 60}));

  toggle->SetIsOn(true);
  // Checked with no step in between: the picture changes at once, while the knob's move takes
  // several frames.
  EXPECT_EQ(t.sizeDelta, (Vec2{70, 70})) << "the on picture at its native size";
  h.RunFor(0.1);
  const float stoppedAt = t.localPosition().x;
  EXPECT_GT(stoppedAt, -80);
  EXPECT_LT(stoppedAt, 80);
  // Switched back in mid-move. If the first move were left running, the two would pull the knob
  // towards opposite sides.
  toggle->SetIsOn(false);
  EXPECT_FLOAT_EQ(t.localPosition().x, stoppedAt) << "the first move stops where it is";
  h.Step();
  EXPECT_LT(t.localPosition().x, stoppedAt) << "and heads back";
  h.RunFor(0.25);
  EXPECT_FLOAT_EQ(t.localPosition().x, -80);

  Assets& assets = h.world().assets();
  // The on picture is still held although the switch is off, so both textures stay loaded until
  // the animator goes, which the counts after Destroy confirm.
  EXPECT_EQ(assets.ReferenceCount<Texture>("OnToggle"), 1);
  Destroy(root);
  h.Step();
  EXPECT_EQ(assets.ReferenceCount<Texture>("OnToggle"), 0);
  EXPECT_EQ(assets.ReferenceCount<Texture>("OffToggle"), 0);
}

TEST_F(CommonPopupsTest, PreviewPopupSizesItsItemAndReleasesThePictureWhenItGoes) {
  AddTexture("powerups/Magnet", 120, 80);
  auto* preview = Open<foundation::PreviewPopup>("PreviewPopup");
  // The two numbers act separately: 1.5 multiplies the picture's 120 x 80 into a size of 180 x
  // 120, while 0.8 becomes the item's local scale.
  preview->ChangeItemImage("powerups/Magnet", 0.8f, 1.5f);
  preview->ChangeTitle("آهنربا");
  RectTransform& item = preview->previewItem->rectTransform();
  EXPECT_EQ(item.sizeDelta, (Vec2{180, 120}));
  EXPECT_FLOAT_EQ(item.localScale.x, 0.8f);
  EXPECT_FLOAT_EQ(preview->canvasGroup->alpha, 1) << "faded in";
  EXPECT_EQ(h.world().assets().ReferenceCount<Texture>("powerups/Magnet"), 1);
  Ref<GameObject> object = &preview->gameObject();
  // Closing is a coroutine and has to be spawned to run; the Ref taken above shows when it has
  // destroyed the popup.
  Spawn(preview->CloseSelf());
  h.RunFor(0.5);
  EXPECT_FALSE(object);
  EXPECT_EQ(h.world().assets().ReferenceCount<Texture>("powerups/Magnet"), 0);
}

TEST_F(CommonPopupsTest, ADataButtonHandsItsDataToItsCallbackAndReleasesWhatItLoaded) {
  AddTexture("avatars/1", 64, 64);
  AddTexture("avatars/2", 64, 64);
  GameObject* canvas = GameObject::Create("Canvas");
  // The canvas and its raycaster are what let the tap below find the button.
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<GraphicRaycaster>();
  GameObject* go = GameObject::Create("Avatar", canvas);
  auto* image = go->AddComponent<RawImage>();
  auto* button = go->AddComponent<Button>();
  // The data button sits on a child of the avatar object and is given the image and button of its
  // parent, so the tap goes to `go` while the data stays with the child.
  auto* dataButton = Instantiate(
                         [&](GameObject& root) {
                           auto* b = root.AddComponent<foundation::BaseDataButton>();
                           b->image = image;
                           b->button = button;
                         },
                         go)
                         ->GetComponent<foundation::BaseDataButton>();
  std::vector<std::string> clicked;
  dataButton->SetData("avatar_7");
  dataButton->SetOnClick([&](const std::string& data) { clicked.push_back(data); });
  dataButton->SetImage("avatars/1");
  // Replacing the picture must release the first one, or its count below would stay at 1 until the
  // button went.
  dataButton->SetImage("avatars/2");
  EXPECT_EQ(go->transform().sizeDelta, (Vec2{64, 64}));
  h.Step();
  testkit::Tap(h, *go);
  h.Step();
  EXPECT_EQ(clicked, std::vector<std::string>{"avatar_7"});

  Assets& assets = h.world().assets();
  EXPECT_EQ(assets.ReferenceCount<Texture>("avatars/1"), 0) << "let go when replaced";
  EXPECT_EQ(assets.ReferenceCount<Texture>("avatars/2"), 1);
  // Destroying the canvas takes the avatar and its data button along, and with them the last hold
  // on the second picture.
  Destroy(canvas);
  h.Step();
  EXPECT_EQ(assets.ReferenceCount<Texture>("avatars/2"), 0);
}

TEST(ResultRecordsTest, ServerAnswersCarryOneMemberNamedResult) {
  using foundation::JsonSerializationUtility;
  EXPECT_TRUE(JsonSerializationUtility::Deserialize<foundation::BoolResult>(R"({"Result":true})")->Result);
  EXPECT_EQ(JsonSerializationUtility::Deserialize<foundation::IntResultModel>(R"({"Result":12})")->Result,
            12);
  EXPECT_EQ(
      JsonSerializationUtility::Deserialize<foundation::StringResultModel>(R"({"Result":"ok"})")->Result,
      "ok");
  // A missing member is not an error: the field reads as false.
  EXPECT_FALSE(JsonSerializationUtility::Deserialize<foundation::BoolResult>("{}")->Result);
  EXPECT_EQ(JsonSerializationUtility::Serialize(foundation::IntResultModel{3}), R"({"Result":3})");
}

}  // namespace
}  // namespace containers_test
