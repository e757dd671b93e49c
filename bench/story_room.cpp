// Making the main menu with the active room set up on its Decoration page: the room's background, its
// five items in their looks and the buttons of the tasks on offer, for a player two tasks into room 1.
#include <benchmark/benchmark.h>

#include "app/composition/main_container.h"
#include "app/composition/main_menu_container.h"
#include "content/scenes/game_scenes.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/popups/popup_previewer.h"
#include "foundation/prefs/pref_manager.h"
#include "home/tasks/game_task_scenario_manager.h"
#include "platform/engine/scene.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/world.h"

namespace {

void BM_MainMenuWithRoom(benchmark::State& state) {
  foundation::PrefManager::ResetForTests();
  engine::testkit::Harness h;
  h.world().prefs().SetInt("HasFirstHeart", 1);
  content::RegisterGameContent(h.world());
  h.world().scenes().Register("BenchBoot", 9, [](engine::Scene&) {
    engine::GameObject* display = engine::GameObject::Create("PopupDisplay");
    display->AddComponent<foundation::PopupPreviewer>();
    display->AddComponent<foundation::PopupManagementController>();
    engine::DontDestroyOnLoad(display);
  });
  h.world().scenes().LoadScene("BenchBoot");
  h.Step();
  auto& data = *foundation::MainContainer::DataManager();
  data.Initialize();
  data.SetTaskScenarioIntroScenarios({true});
  data.SetPlayerTaskScenarioData(0, 0, 1);
  data.SetPlayerTaskScenarioData(0, 1, 2);
  data.SetPlayerStar(5);
  for (auto _ : state) {
    h.world().scenes().LoadScene("MainMenu");
    h.Frames(2);
    auto rooms = foundation::MainMenuContainer::GameTaskScenarioManager();
    engine::Spawn(rooms->StartTaskScenario());
    for (int i = 0; i < 60 && rooms->IsChecking(); ++i) h.Step();
  }
  foundation::PrefManager::ResetForTests();
}
BENCHMARK(BM_MainMenuWithRoom)->Unit(benchmark::kMillisecond);

}  // namespace
