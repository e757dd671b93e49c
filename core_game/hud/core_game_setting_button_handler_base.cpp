/*
 * Drives a settings switch whose setting and icons come from the subclass. Waking attaches the tap
 * handler and spawns the loading of four textures; once they are in, the switch subscribes to
 * changes and draws itself. Destruction ends the subscription and gives the textures back.
 */
#include "core_game/hud/core_game_setting_button_handler_base.h"

#include "foundation/player_data/data_manager.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/world.h"

namespace core_game {

void CoreGameSettingButtonHandlerBase::Awake() {
  if (auto* b = button.Get())
    b->onClick.AddListener([this] {
      auto& data = *foundation::FoundationServices::DataManager();
      // The tap only saves the flipped value; redrawing is left to the change notification.
      SaveSetting(data, !LoadSetting(data));
    });
  engine::Spawn(this, Setup());
}

engine::Task<> CoreGameSettingButtonHandlerBase::Setup() {
  engine::Assets& assets = engine::World::Current().assets();
  _onFrame = co_await assets.LoadAsync<engine::Texture>(OnFrameKey);
  _offFrame = co_await assets.LoadAsync<engine::Texture>(OffFrameKey);
  _onIcon = co_await assets.LoadAsync<engine::Texture>(OnIconKey());
  _offIcon = co_await assets.LoadAsync<engine::Texture>(OffIconKey());
  _ready = true;
  // Subscribed only after the last load, so a change cannot draw a texture that has not arrived.
  _subscription =
      Changed(*foundation::FoundationServices::DataManager()).Subscribe([this] { UpdatePicture(); });
  UpdatePicture();
}

void CoreGameSettingButtonHandlerBase::UpdatePicture() {
  const bool on = LoadSetting(*foundation::FoundationServices::DataManager());
  if (auto* i = icon.Get()) i->texture = on ? _onIcon : _offIcon;
  if (auto* f = frame.Get()) f->texture = on ? _onFrame : _offFrame;
}

void CoreGameSettingButtonHandlerBase::OnDestroy() {
  _subscription.Unsubscribe();
  if (!_ready) return;
  engine::Assets& assets = engine::World::Current().assets();
  for (auto* texture : {&_onFrame, &_offFrame, &_onIcon, &_offIcon}) {
    // Released before the reset, while the pointer still identifies the texture.
    if (*texture) assets.Release(*texture);
    texture->reset();
  }
}

}  // namespace core_game
