/*
 * Fills the two sound switches from the stored settings and saves each change as it happens; a
 * missing toggle is skipped.
 */
#include "home/widgets/main_menu_setting_handler.h"

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/ui/toggle.h"

namespace home {
namespace {

foundation::DataManager& Data() {
  auto& data = *foundation::FoundationServices::DataManager();
  data.Initialize();
  return data;
}

}  // namespace

void MainMenuSettingHandler::Awake() {
  foundation::DataManager& data = Data();
  if (engine::Toggle* sfx = sfxToggle.Get()) {
    // Set without notifying, and before the listener is added, so that showing the stored value
    // does not save it again.
    sfx->SetIsOnWithoutNotify(data.LoadSfxSettingData());
    sfx->onValueChanged.AddListener([](bool on) { Data().SaveSfxSettingData(on); });
  }
  if (engine::Toggle* music = musicToggle.Get()) {
    music->SetIsOnWithoutNotify(data.LoadMusicSettingData());
    music->onValueChanged.AddListener([](bool on) { Data().SaveMusicSettingData(on); });
  }
}

}  // namespace home
