/*
 * Checks sound requests end to end: SetUp writes silent WAV files and a small configuration to a
 * temporary asset root, tests send requests through the sound manager, and results are read from
 * the audio device, the player's sources and the assets' reference counts. Requests are
 * coroutines, so Run spawns one and steps the world before the test looks at the outcome. The
 * roots and the player data must be in place before the first request, because the clips and
 * levels come from them. The audio device is shared by the whole process, so TearDown silences it
 * between tests.
 */
#include "kashi_build_paths.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "clock_fixture.h"
#include "content/sound/sound_templates.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/sound/sound_player.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/media/audio_device.h"

using namespace clock_test;
using foundation::MainContainer;
using foundation::SoundType;

namespace fs = std::filesystem;

namespace {

// Silence is enough here, because the tests check lengths, levels and references, not samples. A
// 0.5 s click is 4000 samples of 2 bytes, so 8000 data bytes.
void WriteWav(const fs::path& path, double seconds) {
  fs::create_directories(path.parent_path());
  // The cast cuts to whole samples before doubling, so the data size stays a multiple of the
  // 2-byte sample.
  const uint32_t rate = 8000, bytes = static_cast<uint32_t>(seconds * rate) * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size leaves out the first 8 bytes of the 44-byte header, hence 36 plus the data. The
  // fields after it say: a 16-byte format block, PCM, one channel, 8000 samples a second.
  out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate);
  u32(rate * 2), u16(2), u16(16), out.write("data", 4), u32(bytes);
  out << std::string(bytes, '\0');
}

// Sounds of known lengths and loudness in a private asset root (configuration from the test, not the
// shipped designer data).
class SoundTest : public ClockFixture {
 protected:
  void SetUp() override {
    ClockFixture::SetUp();
    // The process id and the test name keep tests that run in parallel out of each other's files.
    root = fs::temp_directory_path() / ("kashi_sound_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run may have left a directory of the same name, and its files would mix with the
    // new ones.
    fs::remove_all(root);
    WriteWav(root / "audio/click.wav", 0.5);
    WriteWav(root / "audio/menu.wav", 8);
    WriteWav(root / "audio/game.wav", 8);
    fs::create_directories(root / "config");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the assets can read it.
    std::ofstream(root / "config/SoundManagementConfig.json") << R"({
      "baseVolume": 0.8,
      "SoundCollection": {
        "TileClick": {"soundKey": "click", "volume": 0.5},
        "MainManuMainTheme": {"soundKey": "menu", "volume": 0.5},
        "CoreGameMainTheme": {"soundKey": "game", "volume": 0.5}
      }})";
    // The private root is listed first. The levels expected in the tests, such as 0.5 * 0.8 = 0.4,
    // come from its configuration.
    h.world().assets().SetRoots({root, KASHI_ASSET_DIR});
    content::RegisterSoundTemplates(h.world().assets());
    MainContainer::DataManager()->Initialize();
  }
  void TearDown() override {
    // A channel left playing would still be there in the next test and be counted by EffectLevels.
    platform::AudioDevice::Shared().StopAll();
    ClockFixture::TearDown();
    fs::remove_all(root);
  }
  foundation::SoundPlayer& MakePlayer() {
    // The result of Instantiate is dropped and the player is read back from the container, so this
    // relies on the player having registered itself by the time the call returns.
    engine::Instantiate("SoundPlayer");
    return *MainContainer::SoundPlayer();
  }
  foundation::SoundManager& sound() { return *MainContainer::SoundManager(); }
  foundation::DataManager& data() { return *MainContainer::DataManager(); }
  // Runs a sound request to its end (or as far as it gets); true when it completed.
  bool Run(engine::Task<> request) {
    bool done = false;
    // The request is moved into a parameter because parameters live in the coroutine's frame. A
    // capture would live in the closure, which is gone at the end of this statement.
    engine::Spawn([](engine::Task<> r, bool& d) -> engine::Task<> {
      co_await std::move(r);
      d = true;
    }(std::move(request), done));
    h.Step();
    return done;
  }
  // Loudness of every one-shot sounding on the effects source.
  static std::vector<float> EffectLevels() {
    std::vector<float> out;
    auto& device = platform::AudioDevice::Shared();
    // Levels come out in channel order, not in the order the effects started. Filtering on the
    // clip key keeps music channels out of the result.
    for (int c = 0; c < platform::AudioDevice::kChannels; ++c)
      if (device.IsPlaying(c) && device.Clip(c)->key == "click") out.push_back(device.Volume(c));
    return out;
  }

  fs::path root;
};

TEST_F(SoundTest, WithEffectsOffEffectsStillCompleteSilentlyAndSwitchingOnMakesTheNextOneAudible) {
  auto& player = MakePlayer();
  data().SaveSfxSettingData(false);
  EXPECT_TRUE(Run(sound().PlaySfx(SoundType::TileClick)));
  // One entry of 0 differs from an empty list: the muted effect does occupy a channel.
  EXPECT_EQ(EffectLevels(), std::vector<float>{0.f});
  data().SaveSfxSettingData(true);
  EXPECT_TRUE(Run(sound().PlaySfx(SoundType::TileClick)));
  auto levels = EffectLevels();
  // The click lasts 0.5 s and only single steps have passed, so the first one is still sounding
  // next to the second.
  ASSERT_EQ(levels.size(), 2u) << "effects overlap";
  EXPECT_FLOAT_EQ(levels[1], 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(levels[0], 0.4f) << "the source's level applies to what already sounds";
  // An effect's factor of 0.4 belongs to its one-shot; the source itself holds only the setting's
  // level.
  EXPECT_FLOAT_EQ(player.sfxSource->volume(), 1);
}

TEST_F(SoundTest, EachEffectReleasesItsOwnReferenceAfterItHasPlayed) {
  MakePlayer();
  Run(sound().PlaySfx(SoundType::TileClick));
  Run(sound().PlaySfx(SoundType::TileClick));
  EXPECT_EQ(h.world().assets().ReferenceCount<engine::AudioClip>("click"), 2);
  // The clip is 0.5 s long, so 0.6 s takes both effects past their end.
  h.RunFor(0.6);
  EXPECT_EQ(h.world().assets().ReferenceCount<engine::AudioClip>("click"), 0);
}

TEST_F(SoundTest, MusicSwitchedOffGoesSilentAtOnceKeepsRunningAndComesBackAtFullLevel) {
  auto& player = MakePlayer();
  EXPECT_TRUE(Run(sound().PlayMusicByType(SoundType::CoreGameMainTheme, true)));
  // Unlike effects, music carries its factor on the source: 0.5 for the track times the base
  // volume 0.8.
  EXPECT_FLOAT_EQ(player.musicSource->volume(), 0.4f);
  h.RunFor(1);
  data().SaveMusicSettingData(false);
  EXPECT_EQ(player.musicSource->volume(), 0);
  EXPECT_TRUE(player.musicSource->isPlaying());
  h.RunFor(1);
  data().SaveMusicSettingData(true);
  EXPECT_EQ(player.musicSource->volume(), 1) << "the setting sets the source to exactly 1";
  // One audible second plus one muted second. A track paused by the setting would stand at 1.
  EXPECT_NEAR(player.musicSource->time(), 2, 0.05);
}

TEST_F(SoundTest, ATracksFactorAppliesToTheSettingLevelNeverToTheVolumeAnEarlierTrackLeft) {
  auto& player = MakePlayer();
  Run(sound().PlayMusicByType(SoundType::MainManuMainTheme, true));
  Run(sound().PlayMusicByType(SoundType::CoreGameMainTheme, true));
  // Multiplying into the 0.4 left by the menu track would give 0.4 * 0.4 = 0.16.
  EXPECT_FLOAT_EQ(player.musicSource->volume(), 0.4f);
  EXPECT_EQ(player.playingMusicClip()->key, "game");
  EXPECT_EQ(h.world().assets().ReferenceCount<engine::AudioClip>("menu"), 0)
      << "the replaced track is let go";
}

TEST_F(SoundTest, RequestingTheTrackThatPlaysLeavesItRunningAndHoldsNoExtraReference) {
  auto& player = MakePlayer();
  auto& assets = h.world().assets();
  Run(sound().PlayMusicByType(SoundType::MainManuMainTheme, true));
  h.RunFor(1.5);
  // A restart would put the time back to 0, and a second load kept by the player would raise the
  // count to 2.
  Run(sound().PlayMusicByType(SoundType::MainManuMainTheme, true));
  EXPECT_NEAR(player.musicSource->time(), 1.5, 0.05) << "not restarted";
  EXPECT_EQ(assets.ReferenceCount<engine::AudioClip>("menu"), 1);

  sound().StopMusic();
  EXPECT_FALSE(player.musicSource->isPlaying());
  EXPECT_EQ(assets.ReferenceCount<engine::AudioClip>("menu"), 0);
  Run(sound().PlayMusicByType(SoundType::MainManuMainTheme, true));
  EXPECT_TRUE(player.musicSource->isPlaying());
  EXPECT_NEAR(player.musicSource->time(), 0, 0.02)
      << "after a stop the same request starts from the beginning";
}

TEST_F(SoundTest, AnEffectAskedForBeforeThePlayerExistsPlaysOnceItIsCreated) {
  EXPECT_FALSE(Run(sound().PlaySfx(SoundType::TileClick)));
  h.Frames(3);
  EXPECT_TRUE(EffectLevels().empty());
  MakePlayer();
  h.Step();
  // Exactly one, although the request waited through several frames before there was a player.
  EXPECT_EQ(EffectLevels().size(), 1u);
}

TEST_F(SoundTest, ASoundWithoutAnEntryOrClipIsLoggedAndItsRequestStillCompletes) {
  MakePlayer();
  // The capture starts after the player is made, so the count of 3 covers just the three requests
  // below.
  engine::LogCapture log;
  // LevelWin and LevelLose are absent from the three entries SetUp writes, while the string
  // request passes a key that has no clip.
  EXPECT_TRUE(Run(sound().PlaySfx(SoundType::LevelWin)));
  EXPECT_TRUE(Run(sound().PlaySfx(std::string("no_such_clip"))));
  EXPECT_TRUE(Run(sound().PlayMusicByType(SoundType::LevelLose, false)));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
  EXPECT_TRUE(EffectLevels().empty());
}

TEST_F(SoundTest, ASecondPlayerRemovesItselfAndTheFirstFollowsTheSettingsOfTheRebuiltServices) {
  auto& player = MakePlayer();
  engine::Ref<engine::GameObject> copy = engine::Instantiate("SoundPlayer");
  // The copy goes away during a step, which is what turns the reference false.
  h.Step();
  EXPECT_FALSE(copy);
  EXPECT_EQ(MainContainer::SoundPlayer().Get(), &player);

  MainContainer::Reset();  // the restart: a new DataManager, the same player
  data().Initialize();
  // The surviving player needs a step to pick up the new DataManager; the settings are saved only
  // after it.
  h.Step();
  data().SaveSfxSettingData(false);
  EXPECT_EQ(player.sfxSource->volume(), 0) << "the player listens to the new player data";
  data().SaveMusicSettingData(false);
  EXPECT_EQ(player.musicSource->volume(), 0);
  EXPECT_TRUE(Run(sound().PlaySfx(SoundType::TileClick))) << "the new manager loads its configuration again";
  EXPECT_EQ(EffectLevels(), std::vector<float>{0.f});
}

TEST_F(SoundTest, ShippedConfigurationNamesAClipForEverySound) {
  // This replaces the private root from SetUp, so the shipped configuration and clips are loaded
  // instead.
  h.world().assets().SetRoots(engine::Assets::DefaultRoots());
  auto shipped = h.world().assets().Load<foundation::SoundManagementConfig>("SoundManagementConfig");
  // The exact count has to be updated together with the shipped configuration.
  EXPECT_EQ(shipped->SoundCollection.size(), 26u);
  for (const auto& [type, data] : shipped->SoundCollection) {
    SCOPED_TRACE(data.soundKey);
    EXPECT_NO_THROW(h.world().assets().Load<engine::AudioClip>(data.soundKey)) << "made at build time";
  }
}

}  // namespace
