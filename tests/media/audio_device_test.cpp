/*
 * Exercises two audio devices through the same channel rules: Play claims a channel or returns -1,
 * Position follows a clock handed to the device, and a channel becomes free when its clip ends or
 * is stopped. The silent device follows the harness's world clock, which tests advance by hand.
 * The mixer device decodes a real file through SDL_mixer and gets its clock as a function.
 */
#include "platform/media/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/testing/harness.h"
#include "platform/media/mixer_audio_device.h"

using namespace platform;

namespace {

// The duration is the caller's word and is not read from a file. The silent device needs no path;
// the mixer test passes one.
std::shared_ptr<engine::AudioClip> Clip(double seconds, std::string path = "") {
  auto c = std::make_shared<engine::AudioClip>();
  c->key = "test";
  c->path = std::move(path);
  c->duration = seconds;
  return c;
}

// The silent device on the harness's manual clock.
class SilentAudioTest : public ::testing::Test {
 protected:
  // Declared before the device, so it is built first and destroyed last: the device follows this
  // harness's clock.
  engine::testkit::Harness h;
  SilentAudioDevice audio;
};

TEST_F(SilentAudioTest, AClipPlaysForItsDurationOnTheWorldClock) {
  const int ch = audio.Play(Clip(0.5));
  ASSERT_GE(ch, 0);
  EXPECT_TRUE(audio.IsPlaying(ch));
  EXPECT_DOUBLE_EQ(audio.Position(ch), 0);
  h.RunFor(0.25);
  EXPECT_TRUE(audio.IsPlaying(ch));
  EXPECT_NEAR(audio.Position(ch), 0.25, 1e-9);
  // 0.25 + 0.26 = 0.51 s, just past the clip's 0.5 s.
  h.RunFor(0.26);
  EXPECT_FALSE(audio.IsPlaying(ch)) << "ends after its duration";
  EXPECT_DOUBLE_EQ(audio.Position(ch), 0);
  EXPECT_EQ(audio.Clip(ch), nullptr);
}

TEST_F(SilentAudioTest, LoopsWrapAndEndingALoopLetsThePassFinish) {
  const int ch = audio.Play(Clip(1.0), 3, /*loop=*/true, 0.5f);
  ASSERT_EQ(ch, 3);
  EXPECT_FLOAT_EQ(audio.Volume(3), 0.5f);
  // 2.5 s into a loop of 1 s is two full passes and a half, hence position 0.5.
  h.RunFor(2.5);
  EXPECT_TRUE(audio.IsPlaying(3));
  EXPECT_NEAR(audio.Position(3), 0.5, 1e-6);
  audio.SetLoop(3, false);
  EXPECT_NEAR(audio.Position(3), 0.5, 1e-6) << "the position does not jump";
  // 0.5 + 0.4 = 0.9 s is still inside the pass; the next 0.2 s take it to 1.1, past its end.
  h.RunFor(0.4);
  EXPECT_TRUE(audio.IsPlaying(3));
  h.RunFor(0.2);
  EXPECT_FALSE(audio.IsPlaying(3)) << "ended with the pass";
}

TEST_F(SilentAudioTest, ChannelsAreChosenStoppedAndReplaced) {
  int first = audio.Play(Clip(1.0));
  int second = audio.Play(Clip(1.0));
  EXPECT_NE(first, second) << "a free channel is picked";
  audio.Stop(first);
  EXPECT_FALSE(audio.IsPlaying(first));
  EXPECT_EQ(audio.Play(Clip(1.0)), first) << "the stopped channel is free again";
  h.RunFor(0.5);
  auto replacement = Clip(2.0);
  EXPECT_EQ(audio.Play(replacement, second), second);
  EXPECT_NEAR(audio.Position(second), 0, 1e-9) << "a replaced clip starts over";
  EXPECT_EQ(audio.Clip(second), replacement);
  // Naming the channel replaces whatever plays there, so this fills each one whatever its state.
  // After it a Play without a channel has nowhere to go.
  for (int i = 0; i < AudioDevice::kChannels; ++i) audio.Play(Clip(1.0), i);
  EXPECT_EQ(audio.Play(Clip(1.0)), -1) << "all busy";
  EXPECT_EQ(audio.Play(nullptr), -1);
  // Valid channels end at kChannels - 1.
  EXPECT_EQ(audio.Play(Clip(1.0), AudioDevice::kChannels), -1);
  audio.StopAll();
  EXPECT_FALSE(audio.IsPlaying(0));
}

// SDL_mixer through SDL's dummy audio driver, which needs no sound card.
TEST(MixerAudioTest, PlaysAWaveFileAndKeepsTheSameClock) {
  const auto wav =
      std::filesystem::temp_directory_path() / ("kashi_beep_" + std::to_string(::getpid()) + ".wav");
  {
    // 0.2 s of 16-bit mono silence at 22050 Hz.
    const uint32_t rate = 22050, samples = rate / 5, bytes = samples * 2;
    // The stream lives in this block so that it is flushed and closed before the mixer opens the
    // file. 22050 / 5 gives 4410 samples, or 8820 bytes at two bytes each.
    std::ofstream out(wav, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate),
        u32(rate * 2), u16(2), u16(16), out.write("data", 4), u32(bytes);
    std::string zeros(bytes, '\0');
    out.write(zeros.data(), bytes);
  }
  // SDL reads the driver from the environment when the device opens, so it is set just before and
  // removed straight after, which keeps it from later tests.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  double now = 0;
  auto mixer = MixerAudioDevice::Open([&] { return now; });
  unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(mixer) << "SDL's dummy audio driver should always open";
  const int ch = mixer->Play(Clip(0.2, wav.string()), 2);
  ASSERT_EQ(ch, 2);
  EXPECT_EQ(Mix_Playing(2), 1);
  // Only this variable moves, so the position must come from the given clock and not from how much
  // the driver has played.
  now = 0.1;
  EXPECT_NEAR(mixer->Position(2), 0.1, 1e-9);
  mixer->Stop(2);
  EXPECT_EQ(Mix_Playing(2), 0);
  EXPECT_EQ(mixer->Play(Clip(1.0, "/no/such.wav")), -1) << "a file that cannot be decoded";
  mixer.reset();
  std::filesystem::remove(wav);
}

}  // namespace
