/*
 * Ties the shared settings switch to the music setting: the base class reads, flips and watches
 * the setting through these overrides and loads its two icons by their keys.
 */
#pragma once
#include "core_game/hud/core_game_setting_button_handler_base.h"
#include "foundation/player_data/data_manager.h"

namespace core_game {

class CoreGameMusicSettingButtonHandler : public CoreGameSettingButtonHandlerBase {
 protected:
  bool LoadSetting(const foundation::DataManager& data) const override { return data.LoadMusicSettingData(); }
  void SaveSetting(foundation::DataManager& data, bool active) const override {
    data.SaveMusicSettingData(active);
  }
  // A reference, because the base must subscribe to the data manager's own notification.
  foundation::Notification& Changed(foundation::DataManager& data) const override {
    return data.OnMusicSettingValueChanged;
  }
  const char* OnIconKey() const override { return "MusicIcon"; }
  const char* OffIconKey() const override { return "MusicMute"; }
};

}  // namespace core_game
