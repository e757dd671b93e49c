/*
 * Ties the shared settings switch to the sound-effect setting, leaving taps, loading and drawing
 * to the base class, which calls these overrides with the data manager it works on.
 */
#pragma once
#include "core_game/hud/core_game_setting_button_handler_base.h"
#include "foundation/player_data/data_manager.h"

namespace core_game {

class CoreGameSfxSettingButtonHandler : public CoreGameSettingButtonHandlerBase {
 protected:
  bool LoadSetting(const foundation::DataManager& data) const override { return data.LoadSfxSettingData(); }
  void SaveSetting(foundation::DataManager& data, bool active) const override {
    data.SaveSfxSettingData(active);
  }
  // Must be the notification for this same setting, or the picture would miss its changes.
  foundation::Notification& Changed(foundation::DataManager& data) const override {
    return data.OnSfxSettingValueChanged;
  }
  const char* OnIconKey() const override { return "Sound"; }
  const char* OffIconKey() const override { return "SoundMute"; }
};

}  // namespace core_game
