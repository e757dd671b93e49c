/*
 * Exercises video playback, particle systems and audio sources in a stepped world, without real
 * media. The video tests write tiny pictures and clip descriptions to a private asset root and log
 * player events as strings, so order and number can be compared. The particle and audio tests
 * build their objects in code and step past known lifetimes and lengths. Since time moves only
 * with the harness, the expected picture or count at a given step can be worked out from the frame
 * rate or duration.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/media/audio_device.h"
#include "platform/media/audio_source.h"
#include "platform/media/particle_system.h"
#include "platform/media/video_clip.h"
#include "platform/media/video_player.h"
#include "platform/render/png_io.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A private asset root with a few one-colour pictures and clip descriptions.
class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together make the directory unique, so tests running in parallel do
    // not share files.
    root = fs::temp_directory_path() / ("kashi_media_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    // Frames are opaque and differ only in blue; the tests tell them apart by key, not by colour.
    for (uint32_t i = 0; i < 3; ++i) Picture("frames/" + std::to_string(i), 0xff000000u | (i * 0x40));
    Picture("still", 0xffffffffu);
    Write("video/three.json", R"({"frames": ["frames/0", "frames/1", "frames/2"], "frameRate": 10})");
    Write("video/card.json", R"({"still": "still", "duration": 0.5})");
    // Names a picture that is never written, so the description itself is readable and only the
    // preparation can fail.
    Write("video/broken.json", R"({"frames": ["frames/0", "frames/missing"], "frameRate": 10})");
    Write("video/empty.json", R"({"frameRate": 10})");
    h.world().assets().SetRoots({root});
  }
  void TearDown() override { fs::remove_all(root); }

  void Picture(const std::string& key, uint32_t argb) {
    fs::create_directories((root / "textures" / key).parent_path());
    std::vector<uint32_t> px(4, argb);
    // Four pixels in rows of two. A failed ASSERT leaves only this helper, so the test itself
    // would carry on.
    ASSERT_TRUE(platform::WritePng((root / "textures" / (key + ".png")).string(), px.data(), 2, 2, 2));
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  }
  // Listeners are attached before the test calls Play, so no event can be missed.
  platform::VideoPlayer* MakePlayer(const std::string& clipKey) {
    auto* go = GameObject::Create("Video");
    auto* player = go->AddComponent<platform::VideoPlayer>();
    player->clip = h.world().assets().Load<platform::VideoClip>(clipKey);
    player->prepareCompleted.AddListener([this](platform::VideoPlayer&) { events.push_back("prepared"); });
    player->loopPointReached.AddListener([this](platform::VideoPlayer&) { events.push_back("end"); });
    player->errorReceived.AddListener(
        [this](platform::VideoPlayer&, const std::string& why) { events.push_back("error: " + why); });
    return player;
  }

  testkit::Harness h;
  fs::path root;
  std::vector<std::string> events;
};

TEST_F(MediaTest, VideoPreparesOnItsNextUpdateThenShowsEachPictureInTurnAndStopsOnTheLastAtTheEnd) {
  auto* player = MakePlayer("three");
  h.Step(0.05);  // Start runs; nothing asked yet
  player->Play();
  EXPECT_TRUE(events.empty()) << "preparation completes in an Update, never inside the call";
  h.Step(0.05);
  ASSERT_EQ(events, std::vector<std::string>{"prepared"});
  EXPECT_TRUE(player->isPlaying());
  ASSERT_TRUE(player->texture());
  EXPECT_EQ(player->texture()->key, "frames/0");
  std::vector<std::string> shown;
  for (int i = 0; i < 7; ++i) {
    h.Step(0.05);
    shown.push_back(player->texture()->key);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"frames/0", "frames/1", "frames/1", "frames/2", "frames/2",
                                             "frames/2", "frames/2"}));
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "end"}));
  EXPECT_FALSE(player->isPlaying());
  // The time rests at the clip's length, 3 pictures / 10 a second, though a seventh step followed
  // the end.
  EXPECT_DOUBLE_EQ(player->time(), 0.3);
}

// The first step prepares the clip. The 1.2 s after it pass the 0.5 s length at 0.5 and 1.0,
// giving two events, with the third not due before 1.5.
TEST_F(MediaTest, LoopingVideoRaisesTheLoopPointEachPassAndStartsOver) {
  auto* player = MakePlayer("card");
  player->isLooping = true;
  player->Play();
  h.Step(0.1);
  h.RunFor(1.2, 0.1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 2);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->texture()->key, "still");
}

// The missing picture shows only when Play prepares the clip, not when the clip is loaded, and the
// message must name the key so that the faulty description can be found.
TEST_F(MediaTest, VideoWithAMissingPictureFailsItsPreparationThroughTheErrorEvent) {
  auto* player = MakePlayer("broken");
  player->Play();
  h.Step();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(events[0].find("frames/missing"), std::string::npos) << events[0];
  EXPECT_FALSE(player->isPrepared());
  EXPECT_FALSE(player->isPlaying());
  // Further updates must not retry the preparation and raise the error again.
  h.Frames(3);
  EXPECT_EQ(events.size(), 1u) << "a failed preparation is reported once";
}

// A description with neither frames nor a still is refused at load. Length comes from the duration
// given for a still, and from frame count over frame rate for a sequence: 3 / 10 = 0.3.
TEST_F(MediaTest, ClipDescriptionsWithoutPicturesAreRefused) {
  EXPECT_THROW(h.world().assets().Load<platform::VideoClip>("empty"), AssetLoadError);
  auto clip = h.world().assets().Load<platform::VideoClip>("card");
  EXPECT_DOUBLE_EQ(clip->length(), 0.5);
  EXPECT_DOUBLE_EQ(h.world().assets().Load<platform::VideoClip>("three")->length(), 0.3);
}

class ParticleTest : public ::testing::Test {
 protected:
  // One burst of 12 particles at time 0, living 0.4 to 0.6 s in a cycle of 0.5 s. The seed is
  // fixed, so the drawn sizes and lifetimes are the same on every run.
  platform::ParticleSystem* MakeSystem() {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* go = GameObject::Create("Puff", canvas);
    auto* ps = go->AddComponent<platform::ParticleSystem>();
    ps->seed = 7;
    ps->bursts = {{0, 12}};
    ps->startLifetime = {0.4f, 0.6f};
    ps->duration = 0.5f;
    return ps;
  }
  testkit::Harness h;
};

// Emission waits for the first step, which is what lets a caller set sizes on a system that has
// just been made.
TEST_F(ParticleTest, BurstComesOutOnTheFirstStepWithSizesSetAfterCreation) {
  auto* ps = MakeSystem();
  ps->startSize = platform::MinMax(200, 250);  // as an effect player does right after making it
  EXPECT_EQ(ps->particleCount(), 0);
  h.Step();
  ASSERT_EQ(ps->particleCount(), 12);
  bool spread = false;
  for (const auto& p : ps->particles()) {
    EXPECT_GE(p.startSize, 200);
    EXPECT_LE(p.startSize, 250);
    // Comparing with the first particle is enough: one differing size shows that the draw is not
    // shared by the burst.
    spread |= p.startSize != ps->particles()[0].startSize;
  }
  EXPECT_TRUE(spread) << "sizes are drawn per particle";
  std::vector<Image*> images;
  ps->gameObject().GetComponentsInChildren(images);
  EXPECT_EQ(images.size(), 12u) << "each live particle is drawn as an image under the system";
}

// The burst comes at time 0 and the longest life is 0.6 s, so 0.7 s is past the last particle.
TEST_F(ParticleTest, OneShotSystemEndsWhenItsParticlesHaveLived) {
  auto* ps = MakeSystem();
  h.Step();
  h.RunFor(0.7);
  EXPECT_FALSE(ps->isAlive());
  std::vector<Image*> images;
  ps->gameObject().GetComponentsInChildren(images);
  EXPECT_TRUE(images.empty()) << "dead particles are hidden";
}

// After 2 s the first burst has long died, so particles alive now must come from a later cycle.
TEST_F(ParticleTest, LoopingSystemBurstsAgainEachCycleUntilStopped) {
  auto* ps = MakeSystem();
  ps->looping = true;
  h.RunFor(2.0);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);
  ps->Stop();
  // Stop ends the bursts but leaves living particles to run out, which takes at most 0.6 s.
  h.RunFor(0.7);
  EXPECT_FALSE(ps->isAlive());
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // Only key and length are set; playback here is judged by time and volume, so the clip needs no
  // samples.
  static std::shared_ptr<AudioClip> Clip(std::string key, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->key = std::move(key);
    clip->duration = seconds;
    return clip;
  }
  // The device is shared by the whole process, so channels still sounding would be counted by the
  // next test.
  void TearDown() override { platform::AudioDevice::Shared().StopAll(); }
  testkit::Harness h;
};

// A channel's level is source volume times one-shot scale: 0.5 x 0.8 = 0.4 and 0.5 x 1 = 0.5.
TEST_F(AudioSourceTest, VolumeScalesTheClipAndOneShotsAlreadySounding) {
  auto* source = GameObject::Create("Sfx")->AddComponent<platform::AudioSource>();
  auto& device = platform::AudioDevice::Shared();
  source->SetVolume(0.5f);
  source->PlayOneShot(Clip("a", 1), 0.8f);
  source->PlayOneShot(Clip("b", 1), 1.f);
  ASSERT_EQ(source->oneShotCount(), 2);
  // Summed over the channels, so the test does not depend on which ones the device picked.
  float levels = 0;
  for (int c = 0; c < platform::AudioDevice::kChannels; ++c)
    levels += device.IsPlaying(c) ? device.Volume(c) : 0;
  EXPECT_FLOAT_EQ(levels, 0.4f + 0.5f);
  // A volume change must also reach one-shots that started earlier, not just later ones.
  source->SetVolume(0);
  for (int c = 0; c < platform::AudioDevice::kChannels; ++c) {
    if (device.IsPlaying(c)) {
      EXPECT_EQ(device.Volume(c), 0) << c;
    }
  }
  // Just past the one-second length of both clips, when they no longer count as sounding.
  h.RunFor(1.1);
  EXPECT_EQ(source->oneShotCount(), 0);
}

// Volume 0 silences the clip without stopping or rewinding it, so the position still reads 0.5 s
// after the volume has gone to 0 and back.
TEST_F(AudioSourceTest, ClipKeepsPlayingThroughVolumeChangesAndEndsWithItsLength) {
  auto* source = GameObject::Create("Music")->AddComponent<platform::AudioSource>();
  source->clip = Clip("theme", 2);
  source->Play();
  h.RunFor(0.5);
  source->SetVolume(0);
  source->SetVolume(1);
  EXPECT_TRUE(source->isPlaying());
  // The tolerance allows for time advancing in whole frames.
  EXPECT_NEAR(source->time(), 0.5, 0.02);
  // Brings the total to 2.1 s, just past the clip's 2 s.
  h.RunFor(1.6);
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
