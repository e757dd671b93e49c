#pragma once
#include <memory>
#include <string>

#include "live_ops/shop_race/race_event_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine
namespace foundation {
class PersianDigitalTimerView;
}

namespace live_ops {

// The shop race's home-screen button: the player's own progress towards WinScore on the race day, the
// event's time left otherwise, and the race popup on a tap.
class ShopRaceButton : public engine::Component {
 public:
  static constexpr float kProgressSeconds = 1;
  static constexpr float kTabDrop = 30;
  static constexpr float kTabDropSeconds = 0.2f;
  static constexpr const char* kCompleteCaption = "کامل!";

  engine::Ref<foundation::PersianDigitalTimerView> timerView;
  engine::Ref<engine::Text> buttonTextMeshPro;
  engine::Ref<engine::GameObject> progressTab;
  engine::Ref<engine::Text> progressNumber;
  engine::Ref<engine::GameObject> completeBar;
  engine::Ref<engine::Slider> progressBar;
  engine::Ref<engine::Button> button;

  void UpdateState();
  void SetButtonAsWaitingState(const std::string& innerStartToken);
  void SetAsButtonActiveState(int state);
  void SetButtonAsClaimRewardState();
  engine::Task<> ProgressButtonState(int startOfProgress, int endOfProgress);
  engine::Task<> DoProgressAnimation(int startOfProgress, int endOfProgress);

 protected:
  void Awake() override;

 private:
  void OnTap();

  std::shared_ptr<RaceEventConfig> _config;
  bool _isPlayingPopup = false;
};

}  // namespace live_ops
