#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/timers/persian_digital_online_timer_view.h"
#include "foundation/timers/timer_manager.h"
#include "live_ops/yalda/yalda_remote_data_model.h"

namespace engine {
class Button;
}

namespace live_ops {

class YaldaEventPopup;
struct YaldaEventConfig;
struct YaldaLeaderboardConfig;

// The seasonal event's home-screen button. Made, it checks that the game server answers, reads the
// event's state (hiding itself when the server says so), writes the player's leaderboard record, applies
// the level gate and counts down to the event's end; it opens the event popup on a tap, by itself once
// a run and again each time the player comes back from an event level. Its caption is the timer text.
class YaldaEventMenuButton : public foundation::PersianDigitalOnlineTimerView {
 public:
  static constexpr float kHealthRaceSeconds = 1;
  static constexpr float kHealthTimeLimit = 2.5f;
  static constexpr const char* ConnectingCaption = "در حال اتصال";
  static constexpr const char* ConnectionFailedCaption = "خطا در اتصال";
  static constexpr const char* ConnectionFailedMessage = "خطا در برقراری ارتباط با اینترت";
  static constexpr const char* UnderLevelCaption = "جایزه نقدی";
  static constexpr const char* SoonCaption = "به زودی";

  engine::Ref<engine::Button> button;
  engine::Ref<engine::RectTransform> notifParent;

  engine::Task<> CheckForAppearing();
  void OnInternetConnectionFailed();
  void SendInGameNotification(const std::string& message);
  void InitialConfigs();
  engine::Task<> TryToOpenYaldaPopup(YaldaRemoteDataModel model);
  engine::Task<> CheckState();
  engine::Task<std::optional<int64_t>> TryToGetEndActiveTime();
  engine::Task<std::optional<YaldaRemoteDataModel>> TryToGetYaldaRemoteDataModel();
  void TryToShowYaldaPopup(YaldaRemoteDataModel model);
  engine::Task<> SetOnlineTimerOnManager(const std::string& timerType, int64_t finishTime,
                                         foundation::TimerManager::TimerCallback onTimePassedAction);
  void OnTimePassedAction();
  void SetupTimer();
  void OpenYaldaPopup(YaldaRemoteDataModel model);

 protected:
  void Awake() override;

 private:
  engine::Task<> ShowYaldaPopupByItself(YaldaRemoteDataModel model);
  void SetCaption(const std::string& caption);
  void SetTapAction(std::function<void()> action);
  void SetInteractable(bool interactable);

  std::shared_ptr<YaldaEventConfig> _yaldaEventConfig;
  std::shared_ptr<YaldaLeaderboardConfig> _yaldaLeaderboardConfig;
  engine::Ref<engine::GameObject> _notifObject;
  engine::Ref<YaldaEventPopup> _openedPopup;
  int64_t _onlineTime = 0;
};

}  // namespace live_ops
