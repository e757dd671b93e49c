/*
 * Plays video clips through the popup queue and checks when the playing task ends, when the popup
 * fades and goes, and what happens to a clip that cannot be shown. The fixture builds a private
 * asset root holding one good clip and several bad ones, then creates the previewer and the
 * queue's controller. Play queues a popup and spawns the playing task; the tests then advance time
 * by hand and watch two shared fields, `done` for the task and `popupObject` for the popup. The
 * two end at different moments, so they are checked separately.
 */
#include "kashi_build_paths.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "clock_fixture.h"
#include "content/video/video_templates.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_previewer.h"
#include "foundation/video/video_player_popup.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/media/audio_device.h"
#include "platform/render/png_io.h"

using namespace clock_test;
using foundation::MainContainer;
using foundation::VideoPlayerPopup;

namespace fs = std::filesystem;

namespace {

// A popup queue with its previewer and pump, and a few clips of known length in a private asset root.
class VideoPopupTest : public ClockFixture {
 protected:
  void SetUp() override {
    ClockFixture::SetUp();
    // The process id and the test name keep parallel runs apart, and the removal below clears
    // whatever an earlier run with the same name left.
    root = fs::temp_directory_path() / ("kashi_video_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    std::vector<uint32_t> px(4, 0xff336699u);
    fs::create_directories(root / "textures/clip");
    for (int i = 0; i < 2; ++i)
      ASSERT_TRUE(platform::WritePng((root / ("textures/clip/" + std::to_string(i) + ".png")).string(), px.data(), 2, 2, 2));
    // Two frames at 2 per second make a one-second clip, the same length as the sound written
    // below.
    Write("video/short.json", R"({"frames": ["clip/0", "clip/1"], "frameRate": 2, "audio": "jingle"})");
    // The loop above writes pictures 0 and 1 only, so this clip's second frame cannot be found.
    Write("video/broken.json", R"({"frames": ["clip/0", "clip/gone"], "frameRate": 2})");
    Write("video/unreadable.json", R"({"frames": "not a list"})");
    // "Lost" has a key but no JSON file, which separates a missing clip from a name missing in
    // this table.
    Write("config/VideoClipDataKeyRepo.json",
          R"({"DataKeyPairData": {"Short": "short", "Broken": "broken", "Unreadable": "unreadable", "Lost": "lost"}})");
    WriteWav(root / "audio/jingle.wav");
    h.world().assets().SetRoots({root, KASHI_ASSET_DIR});
    content::RegisterVideoTemplates(h.world().assets());
    MainContainer::DataManager()->Initialize();
    auto* boot = engine::GameObject::Create("Popups");
    boot->AddComponent<foundation::PopupPreviewer>();
    boot->AddComponent<foundation::PopupManagementController>();
  }
  void TearDown() override {
    platform::AudioDevice::Shared().StopAll();
    ClockFixture::TearDown();
    // The folder goes last, after the base teardown, because the clips and sound were loaded from
    // it.
    fs::remove_all(root);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(root / rel) << text;
  }
  static void WriteWav(const fs::path& path) {
    fs::create_directories(path.parent_path());
    const uint32_t bytes = 8000 * 2;  // one second at 8 kHz
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size is the file length less its first 8 bytes: 36 + 16000 = 16036. The format
    // fields say PCM, one channel, 8000 samples and 16000 bytes a second, 2 bytes a sample, 16
    // bits.
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(8000);
    u32(16000), u16(2), u16(16), out.write("data", 4), u32(bytes);
    out << std::string(bytes, '\0');
  }
  // Queues the popup and starts playing `name` on it, as the start-up does.
  VideoPlayerPopup* Play(const std::string& name, float fade = 0.5f) {
    auto* popup = MainContainer::PopupManager()->ShowPopup<VideoPlayerPopup>(VideoPlayerPopup::PopupKey);
    // The lambda captures nothing because a coroutine's parameters live in its frame, while
    // captures would die with the temporary closure at the first suspension. `done` is passed by
    // reference, so the task sets the fixture's own flag.
    engine::Spawn([](VideoPlayerPopup* p, std::string n, float f, bool& d) -> engine::Task<> {
      co_await p->PlayVideoClip(n, f);
      d = true;
    }(popup, name, fade, done));
    // The returned pointer dangles once the popup closes; this Ref reads as false then, so tests
    // check it before using the popup.
    popupObject = &popup->gameObject();
    return popup;
  }

  fs::path root;
  bool done = false;
  engine::Ref<engine::GameObject> popupObject;
};

TEST_F(VideoPopupTest, TheTaskEndsWhenTheClipEndsAndThePopupFadesAndClosesAfterwards) {
  auto* popup = Play("Short", 0.5f);
  h.Frames(2);  // shown by the pump, then prepared
  EXPECT_TRUE(popup->isPlaying());
  ASSERT_TRUE(popup->renderImage->texture);
  EXPECT_EQ(popup->renderImage->color, engine::Color::White());
  EXPECT_TRUE(popup->audioSource->isPlaying());
  h.RunFor(0.9, 0.05);
  EXPECT_FALSE(done);
  // That makes about 1.1 s: past the one-second clip but well inside the 0.5 s fade that follows
  // it. The 0.6 s run below then covers the rest of the fade.
  h.RunFor(0.2, 0.05);
  EXPECT_TRUE(done) << "the clip lasts one second";
  ASSERT_TRUE(popupObject) << "still fading";
  EXPECT_GT(popup->videoPlayerCanvasGroup->alpha, 0);
  h.RunFor(0.6, 0.05);
  EXPECT_FALSE(popupObject);
  EXPECT_FALSE(MainContainer::PopupManager()->HasActivePopup());
  EXPECT_EQ(h.world().assets().ReferenceCount<platform::VideoClip>("short"), 0) << "released with the popup";
}

TEST_F(VideoPopupTest, OnlyTheEffectsSettingSilencesTheClip) {
  struct Case {
    bool sfx, music, muted;
  } cases[] = {{true, true, false}, {false, true, true}, {true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sfx " << c.sfx << " music " << c.music);
    MainContainer::DataManager()->SaveSfxSettingData(c.sfx);
    MainContainer::DataManager()->SaveMusicSettingData(c.music);
    done = false;
    auto* popup = Play("Short", 0);
    h.Frames(2);
    EXPECT_EQ(popup->audioSource->mute(), c.muted);
    h.RunFor(1.2, 0.05);
    EXPECT_TRUE(done);
    h.Frames(2);
  }
}

TEST_F(VideoPopupTest, AVideoThatCannotBeShownEndsItsTaskLogsAndClosesThePopup) {
  for (const char* name : {"Broken", "Unreadable", "Lost", "NotInTheRepository"}) {
    SCOPED_TRACE(name);
    done = false;
    // Captured anew for each name and started before Play, so the count of one error belongs to
    // this clip alone.
    engine::LogCapture log;
    Play(name);
    h.Frames(3);
    EXPECT_TRUE(done) << "awaiters are never left waiting";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(popupObject);
    EXPECT_FALSE(MainContainer::PopupManager()->HasActivePopup());
  }
}

TEST_F(VideoPopupTest, TheSplashClipPlaysToItsEnd) {
  h.world().assets().SetRoots(engine::Assets::DefaultRoots());
  auto* popup = Play("KashiSplash", 0.3f);
  h.Frames(2);
  ASSERT_TRUE(popup->isPlaying()) << "made at build time by kashi-splash";
  std::set<std::string> pictures;
  // The 10 s limit is in world time; a clip that never ends makes the check on `done` fail instead
  // of looping for ever.
  while (!done && h.world().time().realtimeSinceStartup < 10) {
    h.Step(1.0 / 24);
    // The set keeps distinct texture keys, so a picture held over several steps counts once.
    if (popupObject && popup->renderImage->texture) pictures.insert(popup->renderImage->texture->key);
  }
  EXPECT_TRUE(done);
  EXPECT_GE(pictures.size(), 50u) << "each picture of the clip is shown in turn";
}

}  // namespace
