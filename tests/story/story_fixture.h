/*
 * Builds a running game world for one test and replaces its outward ends with recorders. SetUp
 * puts a temporary config folder ahead of the asset roots, registers the game's content, loads a
 * small boot scene and then installs an analytics wrapper whose two services both record. Clips
 * started through the shared audio device end up in a list of keys. A derived fixture that brings
 * its own preference store must set it before calling this SetUp, which already writes to the
 * store, and must write its catalogues afterwards, because the folder is made here.
 */
#pragma once
// The story on the headless harness: the game's own content over the boot scene's popup display, with
// recording analytics and sound, and catalogues a test may replace with its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/composition/main_container.h"
#include "content/scenes/game_scenes.h"
#include "foundation/loading/loading_manager.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/popups/popup_previewer.h"
#include "foundation/prefs/pref_manager.h"
#include "online/analytics/analytics_wrapper.h"
#include "online/analytics/fire_base_analytics_service.h"
#include "online/analytics/game_analytics_service.h"
#include "platform/engine/assets.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/scene.h"
#include "platform/engine/task.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/world.h"
#include "platform/media/audio_device.h"
#include "tests/shared/recording_analytics.h"

namespace story_test {

using RecordingAnalytics = shared_test::RecordingAnalytics;

// Keeps the key of every clip started.
class RecordingAudio : public platform::SilentAudioDevice {
 public:
  int Count(const std::string& key) const {
    return static_cast<int>(std::count(keys.begin(), keys.end(), key));
  }
  std::vector<std::string> keys;

 protected:
  // Reports success without playing anything, so callers carry on as if the clip had started.
  bool Start(int, const engine::AudioClip& clip, bool, float) override {
    keys.push_back(clip.key);
    return true;
  }
};

inline const char* kBubble = "sfx/dialogue_bubble";

class StoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::PrefManager::ResetForTests();
    platform::AudioDevice::SetShared(&audio);
    _assets = std::filesystem::temp_directory_path() /
              ("kashi-story-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // WriteConfig creates no folders, so this one has to exist before the first catalogue is
    // written.
    std::filesystem::create_directories(_assets / "config");
    // A game server that refuses at once.
    WriteConfig("NakamaConfig", R"({"serverKey":"defaultkey","host":"127.0.0.1","port":1})");
    auto roots = h.world().assets().Roots();
    roots.insert(roots.begin(), _assets);
    h.world().assets().SetRoots(roots);
    h.world().prefs().SetInt("HasFirstHeart", 1);
    content::RegisterGameContent(h.world());
    h.world().scenes().Register("TestBoot", 9, [](engine::Scene&) {
      engine::GameObject* display = engine::GameObject::Create("PopupDisplay");
      display->AddComponent<foundation::PopupPreviewer>();
      display->AddComponent<foundation::PopupManagementController>();
      // Kept across scene loads, so popups still have their display once a test moves on to the
      // main menu.
      engine::DontDestroyOnLoad(display);
      engine::DontDestroyOnLoad(engine::Instantiate("SoundPlayer"));
    });
    h.world().scenes().LoadScene("TestBoot");
    h.Step();
    foundation::MainContainer::LoadingManager()->Init();
    auto wrapper = std::make_shared<online::AnalyticsWrapper>();
    // Each recorder is registered under a real service's type, so a test can tell which service
    // received an event.
    wrapper->AnalyticsServices.push_back({typeid(online::GameAnalyticsService), gameAnalytics});
    wrapper->AnalyticsServices.push_back({typeid(online::FireBaseAnalyticsService), firebase});
    foundation::MainContainer::AnalyticsWrapper() = wrapper;
  }
  void TearDown() override {
    // The world outlives `audio`, which is declared after it and so destroyed first; the shared
    // pointer must be cleared while the device still exists.
    platform::AudioDevice::SetShared(nullptr);
    foundation::PrefManager::ResetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(_assets, ignored);
  }
  void WriteConfig(const std::string& key, const std::string& json) {
    std::ofstream(_assets / "config" / (key + ".json")) << json;
  }

  std::filesystem::path _assets;
  engine::testkit::Harness h;
  RecordingAudio audio;
  std::shared_ptr<RecordingAnalytics> gameAnalytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<RecordingAnalytics> firebase = std::make_shared<RecordingAnalytics>();
};

}  // namespace story_test
