#pragma once
#include <memory>
#include <string>

#include "foundation/utils/notification.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
class RawImage;
struct Texture;
}  // namespace engine
namespace foundation {
class DataManager;
}

namespace core_game {

// A switch of the settings bar for one sound setting: a tap flips the setting, and the frame and icon
// show it, following changes made anywhere. The music and sound-effect switches differ only in the
// setting and the two icons.
class CoreGameSettingButtonHandlerBase : public engine::Component {
 public:
  engine::Ref<engine::RawImage> frame;
  engine::Ref<engine::RawImage> icon;
  engine::Ref<engine::Button> button;

  static constexpr const char* OnFrameKey = "OnToggle";
  static constexpr const char* OffFrameKey = "OffToggle";

 protected:
  void Awake() override;
  void OnDestroy() override;

  virtual bool LoadSetting(const foundation::DataManager& data) const = 0;
  virtual void SaveSetting(foundation::DataManager& data, bool active) const = 0;
  virtual foundation::Notification& Changed(foundation::DataManager& data) const = 0;
  virtual const char* OnIconKey() const = 0;
  virtual const char* OffIconKey() const = 0;

 private:
  engine::Task<> Setup();
  void UpdatePicture();

  std::shared_ptr<engine::Texture> _onFrame;
  std::shared_ptr<engine::Texture> _offFrame;
  std::shared_ptr<engine::Texture> _onIcon;
  std::shared_ptr<engine::Texture> _offIcon;
  foundation::Subscription _subscription;
  bool _ready = false;
};

}  // namespace core_game
