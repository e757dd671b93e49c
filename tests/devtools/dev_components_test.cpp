/*
 * Tests the small developer and layout components inside a headless engine harness, which supplies
 * the world, advances frames and time, and takes injected taps and key presses. Components are
 * created in that world, stepped, and then judged by transforms, stored preferences, log lines or
 * files on disk. Several of the classes keep process-wide state, such as the width source, the
 * device id source and the data folder, so the fixtures set it up and put it back around each
 * test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "content/devtools/back_up_tast.h"
#include "content/devtools/screenshot_capturer.h"
#include "content/ui/ui_kit.h"
#include "app/composition/main_container.h"
#include "foundation/devtools/level_condition_disabler.h"
#include "foundation/devtools/smooth_idle_loop.h"
#include "foundation/devtools/tst_lucky.h"
#include "foundation/notifications/sprite_io_handler.h"
#include "foundation/player_data/device_identifier.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/utils/rescale.h"
#include "foundation/utils/resizer.h"
#include "foundation/utils/screen_metrics.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/render/png_io.h"

namespace fs = std::filesystem;
using foundation::ScreenMetrics;

namespace {

class ScreenWidthTest : public ::testing::Test {
 protected:
  // The source is static and would otherwise carry over into the next test.
  void TearDown() override { ScreenMetrics::SetWidthSource(nullptr); }
  void Width(int pixels) {
    // Captures the number by value, because the function is called long after this one has
    // returned.
    ScreenMetrics::SetWidthSource([pixels] { return pixels; });
  }
  engine::testkit::Harness h;
};

TEST_F(ScreenWidthTest, ScaleFollowsTheScreenAgainstTheReferenceWidth) {
  auto* element = &engine::GameObject::Create("Element")->transform();
  // The reference width is 1080, so 1440 gives a factor of 1440 / 1080 = 4/3.
  Width(1440);
  foundation::Rescale::RescaleRecTransformByOne(element);
  EXPECT_FLOAT_EQ(element->localScale.x, 4.f / 3);
  EXPECT_FLOAT_EQ(element->localScale.y, 4.f / 3);
  EXPECT_FLOAT_EQ(element->localScale.z, 4.f / 3);

  // This call divides the existing scale by the factor, axis by axis: 2 becomes 2 / (4/3) = 1.5, 1
  // becomes 0.75 and 0.5 becomes 0.375.
  element->localScale = {2, 1, 0.5f};
  foundation::Rescale::RescaleRectTransform(element);
  EXPECT_FLOAT_EQ(element->localScale.x, 1.5f);
  EXPECT_FLOAT_EQ(element->localScale.y, 0.75f);
  EXPECT_FLOAT_EQ(element->localScale.z, 0.375f);

  // No platform source (a headless run), or one that cannot tell, keeps the interface as laid out.
  for (std::optional<int> pixels : {std::optional<int>(), std::optional<int>(0), std::optional<int>(-5)}) {
    // The empty optional stands for having no source at all, 0 and -5 for a source without a
    // usable answer. All three must act as a factor of 1.
    if (pixels)
      Width(*pixels);
    else
      ScreenMetrics::SetWidthSource(nullptr);
    // Set again on each pass, so a wrong result in one cannot hide or cause one in the next.
    element->localScale = {2, 2, 2};
    foundation::Rescale::RescaleRectTransform(element);
    EXPECT_FLOAT_EQ(element->localScale.x, 2) << (pixels ? *pixels : 1080);
  }
}

TEST_F(ScreenWidthTest, SizesGrowWithTheScreen) {
  Width(1440);
  auto* element = &engine::GameObject::Create("Element")->transform();
  // Sizes are multiplied by the factor: 300 * 4/3 = 400 and 100 * 4/3 = 133.33.
  element->SetSize({300, 100});
  foundation::Resizer::ResizeRectTransform(element);
  EXPECT_FLOAT_EQ(element->size().x, 400);
  EXPECT_NEAR(element->size().y, 133.333f, 1e-3);

  // Pictures start again from their own size, so resizing twice does not compound.
  auto texture = std::make_shared<engine::Texture>();
  texture->width = 30;
  texture->height = 60;
  std::vector<engine::RawImage*> images;
  for (const char* name : {"A", "B"}) {
    auto* image = engine::GameObject::Create(name)->AddComponent<engine::RawImage>();
    image->texture = texture;
    // A size unrelated to the texture, to show that the old size plays no part: 30 by 60 times 4/3
    // is 40 by 80.
    image->rectTransform().SetSize({999, 999});
    images.push_back(image);
  }
  foundation::Resizer::ResizeRawImages(images);
  // The first picture is now resized twice and the second once, yet both must measure 40 by 80.
  // Compounding would make the first about 53 wide.
  foundation::Resizer::ResizeRawImage(images[0]);
  for (engine::RawImage* image : images) {
    EXPECT_FLOAT_EQ(image->rectTransform().size().x, 40);
    EXPECT_FLOAT_EQ(image->rectTransform().size().y, 80);
  }
}

class SmoothIdleLoopTest : public ::testing::Test {
 protected:
  engine::testkit::Harness h;
};

TEST_F(SmoothIdleLoopTest, BreathesBackAndForthAndStopsWhereItStands) {
  foundation::SmoothIdleLoop* loop = nullptr;
  engine::GameObject* go = engine::Instantiate([&loop](engine::GameObject& root) {
    // Starting at 3 tells a loop that sets the scale to 1 apart from one that leaves it alone.
    root.transform().localScale = {3, 3, 3};
    loop = root.AddComponent<foundation::SmoothIdleLoop>();
    loop->rectTransform = &root.transform();
    loop->duration = 1;
    loop->amplitude = 0.1f;
  });
  engine::RectTransform& t = go->transform();
  EXPECT_FLOAT_EQ(t.localScale.x, 1) << "starts from scale 1";
  // With a duration of 1 and an amplitude of 0.1, the first second grows the scale to 1.1 and the
  // next one brings it back to 1.
  h.RunFor(1.0);
  EXPECT_NEAR(t.localScale.x, 1.1f, 0.005f);
  h.RunFor(1.0);
  EXPECT_NEAR(t.localScale.x, 1.0f, 0.005f) << "the second loop comes back";
  // Half a second into the third leg. The bounds are loose because the exact value depends on the
  // easing, and the measured one is kept for comparison below.
  h.RunFor(0.5);
  const float midway = t.localScale.x;
  EXPECT_GT(midway, 1.02f);
  EXPECT_LT(midway, 1.08f);

  // Disabling has to freeze the scale where it is, neither finishing the movement nor jumping
  // back.
  loop->SetEnabled(false);
  h.RunFor(0.5);
  EXPECT_FLOAT_EQ(t.localScale.x, midway);
  EXPECT_FALSE(loop->IsPlaying());

  // Enabling starts over from scale 1 and does not resume, so half a second later the same midway
  // value is reached again.
  loop->SetEnabled(true);
  EXPECT_FLOAT_EQ(t.localScale.x, 1);
  h.RunFor(0.5);
  EXPECT_NEAR(t.localScale.x, midway, 0.005f);
}

TEST_F(SmoothIdleLoopTest, WithoutAnElementNothingRuns) {
  auto* loop = engine::GameObject::Create("Empty")->AddComponent<foundation::SmoothIdleLoop>();
  h.Step();
  EXPECT_FALSE(loop->IsPlaying());
}

class PlayerDataComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::PrefManager::ResetForTests();
    foundation::DeviceIdentifier::SetSource([] { return std::string("device-dev"); });
  }
  // Runs while the harness member still exists, since a fixture's members are destroyed only after
  // TearDown.
  void TearDown() override {
    foundation::MainContainer::ResetForTests();
    foundation::PrefManager::ResetForTests();
    foundation::DeviceIdentifier::SetSource(nullptr);
  }
  engine::PrefsStore& store() { return h.world().prefs(); }
  engine::testkit::Harness h;
};

TEST_F(PlayerDataComponentTest, LevelConditionDisablerHidesBelowItsLevel) {
  // The rows around 5 fix the boundary: 4 is hidden, and reaching the level exactly is enough to
  // be shown.
  const struct {
    int score;
    bool shown;
  } cases[] = {{0, false}, {4, false}, {5, true}, {9, true}};
  for (const auto& c : cases) {
    store().SetInt("PlayerScore", c.score);
    // No frame is stepped before the check, so the component has to decide during instantiation.
    // That is why the score is stored first and each row builds a new object.
    engine::GameObject* go = engine::Instantiate(
        [](engine::GameObject& root) { root.AddComponent<foundation::LevelConditionDisabler>()->level = 5; });
    EXPECT_EQ(go->activeSelf(), c.shown) << "PlayerScore " << c.score;
  }
}

TEST_F(PlayerDataComponentTest, LuckyTestButtonRaisesTheStoredNumberOutsideTheRegistry) {
  store().SetInt("PlayerLuckyPlantNumber", 7);
  // Has to exist before the component is created, or the line logged on loading could be missed.
  engine::LogCapture log;
  foundation::tstLucky* lucky = nullptr;
  engine::Instantiate([&lucky](engine::GameObject& root) {
    lucky = root.AddComponent<foundation::tstLucky>();
    lucky->step = 3;
    auto* button = engine::GameObject::Create("Change", &root);
    button->transform().SetSize({200, 100});
    lucky->changeButton = button->AddComponent<engine::Button>();
  });
  h.Step();
  EXPECT_EQ(lucky->playerCurrentLuckyPlantNumber(), 7);
  EXPECT_TRUE(log.Contains("Loaded LuckyPlantNumber: 7"));
  // Taken after loading, so that the comparison below counts only the save made by the click.
  const int flushes = store().saveCount();

  lucky->changeButton->onClick.Invoke();
  // The stored 7 plus the step of 3.
  EXPECT_EQ(store().GetInt("PlayerLuckyPlantNumber", 0), 10);
  EXPECT_EQ(store().saveCount(), flushes + 1);
  EXPECT_TRUE(log.Contains("LuckyPlantNumber changed to: 10"));
  // The button writes straight to the store, and the key must not turn up in the preference
  // registry as a result.
  EXPECT_FALSE(
      foundation::PrefManager::GetAllPrefKeyTypePairsCollection().ContainsKey("PlayerLuckyPlantNumber"));
}

TEST(BackUpTastTest, DownloadIsReportedWithoutItsValues) {
  const std::string copy = R"({"items":[{"Key":"PlayerUniqueId","Value":{"Data":"secret-device-id"}},)"
                           R"({"Key":"PlayerCoin","Value":{"Data":1000}}]})";
  // The last row is text that is not a backup at all. Even then only its length is reported, 16
  // characters, because the text itself could be private.
  const struct {
    std::optional<std::string> copy;
    std::string line;
  } cases[] = {
      {std::nullopt, "No cloud copy to download"},
      {copy, "Cloud copy downloaded: " + std::to_string(copy.size()) + " characters, 2 keys"},
      {std::string("secret-device-id"), "Cloud copy downloaded: 16 characters, not a cloud copy"},
  };
  for (const auto& c : cases) {
    const std::string line = content::BackUpTast::DescribeCopy(c.copy);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.find("secret"), std::string::npos);
  }
}

// "Screenshot_yyyyMMdd_HHmmss_" and eight lower-case hex digits, ".png".
bool IsShotName(const std::string& name) {
  // '#' stands for a digit and '%' for a lower-case hex digit; everything else has to match
  // literally. Equal lengths are checked first, so both strings can share one index.
  const std::string pattern = "Screenshot_########_######_%%%%%%%%.png";
  if (name.size() != pattern.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold.
    const bool ok = pattern[i] == '#' ? std::isdigit(static_cast<unsigned char>(c)) != 0
                    : pattern[i] == '%'
                        ? (std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'))
                        : c == pattern[i];
    if (!ok) return false;
  }
  return true;
}

class ScreenshotCapturerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder. Anything
    // left there under a reused id is removed next.
    dataDir = fs::temp_directory_path() / ("kashi_shots_" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    previous = foundation::SpriteIOHandler::PersistentDataPath();
    foundation::SpriteIOHandler::SetPersistentDataPath(dataDir);
  }
  void TearDown() override {
    foundation::SpriteIOHandler::SetPersistentDataPath(previous);
    fs::remove_all(dataDir);
  }
  // Iterating over a missing folder would throw, so before the first picture this returns an empty
  // list. The order of the entries is unspecified.
  std::vector<fs::path> Shots() const {
    std::vector<fs::path> shots;
    if (fs::exists(dataDir / "Screenshots"))
      for (const auto& entry : fs::directory_iterator(dataDir / "Screenshots")) shots.push_back(entry.path());
    return shots;
  }
  fs::path dataDir, previous;
  engine::testkit::Harness h;
};

TEST_F(ScreenshotCapturerTest, TheKeySavesAPictureIntoTheDataFolder) {
  engine::GameObject::Create("Capturer")->AddComponent<content::ScreenshotCapturer>();
  h.Step();
  engine::testkit::PressKey(h, engine::KeyCode::A);
  h.Step();
  EXPECT_TRUE(Shots().empty()) << "another key takes no picture";

  engine::LogCapture log;
  engine::testkit::PressKey(h, engine::KeyCode::S);
  h.Step();
  const auto shots = Shots();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(IsShotName(shots[0].filename().string())) << shots[0];
  auto picture = platform::ReadPng(shots[0].string());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 1080);
  EXPECT_EQ(picture->height, 1920);
  EXPECT_TRUE(log.Contains("📸 Screenshot saved to: " + shots[0].string()));
  // The path is relative, so this looks in the directory the tests are run from and needs it to
  // have no such folder beforehand.
  EXPECT_FALSE(fs::exists("Screenshots")) << "nothing lands in the working folder";
}

TEST_F(ScreenshotCapturerTest, TheKeyTypedIntoAFieldTakesNoPicture) {
  engine::InputField* field = nullptr;
  engine::Instantiate([&field](engine::GameObject& root) {
    content::ui::MakeScreenCanvas(root, 0);
    field = content::ui::AddInputField("Field", &root, {0, 0}, {400, 100}, "");
    root.AddComponent<content::ScreenshotCapturer>();
  });
  h.Step();
  // The tap gives the field the focus, and the assertion below makes sure of it; without focus the
  // next key press would prove nothing.
  engine::testkit::Tap(h, *field);
  h.Step();
  ASSERT_TRUE(field->isFocused());
  engine::testkit::PressKey(h, engine::KeyCode::S);
  h.Step();
  EXPECT_TRUE(Shots().empty());

  field->DeactivateInputField();
  engine::testkit::PressKey(h, engine::KeyCode::S);
  h.Step();
  // Exactly one picture: the press after leaving the field counts, and the earlier one was
  // dropped, not postponed.
  EXPECT_EQ(Shots().size(), 1u);
}

// The picture is of the game, not of the overlay that holds the capturer.
TEST_F(ScreenshotCapturerTest, TheCapturersOwnCanvasIsLeftOut) {
  auto red = engine::Color::Hex(0xFF0000);
  // Fills the whole screen with red on a canvas of the given order, so the centre pixel tells
  // whether that canvas was drawn.
  auto build = [red](engine::GameObject& root, int order) {
    content::ui::MakeScreenCanvas(root, order);
    root.AddComponent<engine::Image>()->color = red;
    root.transform().Stretch();
  };
  content::ScreenshotCapturer* capturer = nullptr;
  engine::Instantiate([&](engine::GameObject& root) {
    build(root, 10);
    capturer = root.AddComponent<content::ScreenshotCapturer>();
  });
  h.Step();
  auto centre = [](const std::string& path) {
    auto picture = platform::ReadPng(path);
    // Row 960, column 540 of a picture 1080 wide, which is index 1037340. An unreadable file gives
    // 0, which is not the red looked for, so the second capture would fail on it.
    return picture ? picture->pixels[960 * 1080 + 540] : 0u;
  };
  // Only the capturer's own canvas exists at this point, so any red in the centre would have to be
  // its own.
  const uint32_t withoutGame = centre(capturer->Capture());
  engine::Instantiate([&](engine::GameObject& root) { build(root, 0); });
  h.Step();
  const uint32_t withGame = centre(capturer->Capture());
  constexpr uint32_t kOpaqueRed = 0xFFFF0000;  // premultiplied ARGB
  EXPECT_NE(withoutGame, kOpaqueRed) << "the overlay's own red canvas is not in the picture";
  EXPECT_EQ(withGame, kOpaqueRed) << "the game's canvas is";
  // The capturer's canvas must be enabled after the shots, or the overlay would vanish from the
  // screen.
  EXPECT_TRUE(capturer->GetComponent<engine::Canvas>()->enabled());
}

TEST_F(ScreenshotCapturerTest, AnUnwritableFolderIsReportedNotThrown) {
  // A regular file in the folder's place makes creating the folder fail whatever rights the user
  // has. The temporary stream closes at the end of the statement, so the file is there before the
  // capture.
  std::ofstream(dataDir.string() + "_blocker") << "a file where the folder should go";
  auto* capturer = engine::GameObject::Create("Capturer")->AddComponent<content::ScreenshotCapturer>();
  capturer->saveFolder = dataDir.string() + "_blocker/Screenshots";
  engine::LogCapture log;
  // Failure shows as an empty path and a single logged error, and an exception would fail the
  // test.
  EXPECT_EQ(capturer->Capture(), "");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  // The blocker lies beside the data folder, not in it, so TearDown would leave it behind.
  fs::remove(dataDir.string() + "_blocker");
}

}  // namespace
