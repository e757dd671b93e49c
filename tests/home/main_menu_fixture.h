/*
 * Gives each test its own world: SetUp clears the preferences, writes a server configuration to a
 * temporary folder, registers the content and boots a small scene with the popup objects. OpenMenu
 * then loads the menu on top, as a separate step, so a test can prepare player data in between.
 * The accessors look everything up again on each call, through the containers or the active scene,
 * so a pointer taken before a scene change should be fetched anew after it.
 */
#pragma once
// The main-menu scene on the headless harness with the game's own content, over the boot scene's
// popup display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "content/scenes/game_scenes.h"
#include "foundation/loading/loading_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_previewer.h"
#include "foundation/prefs/pref_manager.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/main_menu/main_menu_view.h"
#include "home/main_menu/menu_page_btn_view.h"
#include "platform/engine/assets.h"
#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/testing/input_injection.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/world.h"
#include "tests/net/loopback.h"
#include "tests/story/past_the_intro.h"

namespace home_test {

using foundation::MainContainer;
using foundation::MainMenuContainer;
using home::MenuType;

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The preferences are reached through static calls, so they are reset here and again in
    // TearDown to keep one test's values from reaching the next.
    foundation::PrefManager::ResetForTests();
    // A game server that refuses at once (nothing listens on port 1), whatever else runs on this machine.
    _assets = std::filesystem::temp_directory_path() /
              ("kashi-home-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The process id and test name in the path keep parallel runs out of each other's folders.
    std::filesystem::create_directories(_assets / "config");
    std::ofstream(_assets / "config" / "NakamaConfig.json")
        << R"({"serverKey":"defaultkey","host":"127.0.0.1","port":1})";
    auto roots = h.world().assets().Roots();
    // Goes in front of the existing roots, so this configuration is found before one the game
    // ships.
    roots.insert(roots.begin(), _assets);
    h.world().assets().SetRoots(roots);
    // A player who has had the first set of hearts, so the main menu grants none.
    h.world().prefs().SetInt("HasFirstHeart", 1);
    story_testing::MarkFirstIntroSeen(h.world().prefs());
    content::RegisterGameContent(h.world());
    h.world().scenes().Register("TestBoot", 9, [](engine::Scene&) {
      engine::GameObject* display = engine::GameObject::Create("PopupDisplay");
      display->AddComponent<foundation::PopupPreviewer>();
      display->AddComponent<foundation::PopupManagementController>();
      // Without this the popup display would go away with the boot scene when OpenMenu loads the
      // menu.
      engine::DontDestroyOnLoad(display);
      engine::DontDestroyOnLoad(engine::Instantiate("SoundPlayer"));
    });
    h.world().scenes().LoadScene("TestBoot");
    h.Step();
    MainContainer::LoadingManager()->Init();
  }
  void TearDown() override {
    foundation::PrefManager::ResetForTests();
    std::error_code ignored;
    // The error_code overload does not throw, so a folder that cannot be deleted does not fail the
    // test.
    std::filesystem::remove_all(_assets, ignored);
  }
  // Frames on the wall clock until `done`: the play entries ask the game server before a level loads.
  bool StepUntil(const std::function<bool()>& done) { return nettest::RunUntil(h, done, 10); }

  // A failed assertion leaves only this function, not its caller; when called from SetUp it still
  // keeps the test body from running.
  void OpenMenu() {
    h.world().scenes().LoadScene("MainMenu");
    h.Frames(3);
    ASSERT_NE(Manager(), nullptr);
    ASSERT_NE(View(), nullptr);
  }
  // Initialize runs on every call, so it has to tolerate being repeated.
  foundation::DataManager& Data() {
    auto& data = *MainContainer::DataManager();
    data.Initialize();
    return data;
  }
  home::MainMenuManager* Manager() { return MainMenuContainer::MainMenuManager().get(); }
  home::MainMenuView* View() { return MainMenuContainer::MainMenuView().Get(); }
  // Null when no tab has the type.
  home::MenuPageBtnView* Tab(MenuType type) {
    for (const auto& [t, view] : *MainMenuContainer::MenuPageBtnViewCollection())
      if (t == type) return view.Get();
    return nullptr;
  }
  float ContentX() { return View()->menuContent->anchoredPosition.x; }
  float PreviewX() { return View()->previewImage->localPosition().x; }
  engine::GameObject* ActivePopup() { return MainContainer::PopupManager()->GetAtivePopup(); }
  template <class T>
  T* Active() {
    // Null both when no popup is open and when the open one lacks T on its own object; its
    // children are not searched.
    engine::GameObject* popup = ActivePopup();
    return popup ? popup->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* FindInScene() {
    engine::Scene* scene = h.world().scenes().GetActiveScene();
    if (!scene) return nullptr;
    // Roots are searched in order and the first match wins, so with several T in the scene the
    // others are never returned.
    for (const auto& root : scene->rootObjects())
      if (T* found = root->GetComponentInChildren<T>()) return found;
    return nullptr;
  }

  std::filesystem::path _assets;
  engine::testkit::Harness h;
};

}  // namespace home_test
