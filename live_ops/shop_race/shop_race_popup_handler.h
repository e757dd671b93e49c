#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "live_ops/shop_race/race_data_model.h"
#include "live_ops/shop_race/race_event_config.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine
namespace foundation {
class PersianDigitalTimerView;
}

namespace live_ops {

// One racer's pillar: picture, frame, name, the bar from 0 to WinScore, the head shown on top once
// the bar is full, and the leader's medal.
struct ShopRacePillar {
  engine::Ref<engine::Image> avatarImage;
  engine::Ref<engine::Image> avatarFrameImage;
  engine::Ref<engine::Text> name;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::GameObject> pilarHead;
  engine::Ref<engine::GameObject> medal;
};

// A racer in the leader check: its score and the moment it last moved (0: never).
struct RaceContestant {
  int score = 0;
  int64_t time = 0;
};

// The shop race's popup: the start section on a day without a race, else the five pillars of the
// running race; it decides the race once the player's progress has reached WinScore.
class ShopRacePopupHandler : public foundation::BasePopupController {
 public:
  static constexpr float kBarSeconds = 1;
  static constexpr float kDecisionPause = 1;
  static constexpr int kUnnamedRate = 35;
  static constexpr const char* kPlayerName = "من";
  static constexpr const char* kNoServerTitle = "اتصال به سرور!";
  static constexpr const char* kNoServerText = "لطفا از اتصال خود به اینترنت اطمینان حاصل کنید!";

  std::vector<engine::Ref<engine::Button>> closeButtonsOfMainPopup;
  std::vector<engine::Ref<engine::Button>> closeButtonsOfStartPopup;
  engine::Ref<engine::GameObject> startSection;
  engine::Ref<engine::GameObject> mainSection;
  engine::Ref<engine::Text> startTitle;
  engine::Ref<engine::Text> mainTitle;
  engine::Ref<engine::Button> startButton;
  engine::Ref<foundation::PersianDigitalTimerView> startTimerView;
  engine::Ref<foundation::PersianDigitalTimerView> mainTimerView;
  engine::Ref<engine::Image> mainChest;
  std::vector<engine::Ref<engine::Text>> levelNumbers;
  ShopRacePillar playerPillar;
  // Slot k shows the bot whose pos is k.
  std::array<ShopRacePillar, 4> botPillars;

  // The leader among the racers, in their order: the highest score, a tie going to a strictly earlier
  // time that is not 0, an exact tie to the earlier racer. -1 when every score is 0.
  static int FindLeader(const std::vector<RaceContestant>& contestants);

  void Init();
  void InitUi();
  void SetupCloseButtons();
  void CheckMenuState();
  void FetchRaceDataFromPref();
  void SaveRaceData();
  void RemoveAllBots();
  void ChangeToStartSection();
  void SetStartTimer();
  void StopStartTimer();
  void SetMainTimer();
  void StopMainTimer();
  void StartMainSection();
  void SaveInnerStart();
  void ChangeToMainSection();
  void UpdateButtonState();
  void StartBots();
  RaceDataModel GenerateBots();
  void ReActivateBots();
  void InitPlayerData();
  void InitBot(int slot);
  void UpdatePlayerStats();
  void UpdateBotsStats();
  engine::Task<> UpdateBot(int slot);
  engine::Task<> CheckForFirstPlace();
  void SetTopPlayerMedal(int leader);
  void SetAllMedalsOff();
  void WinEvent();
  void LoseEvent(const std::string& winnerName);

  const RaceDataModel& RaceData() const { return _raceData; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  RaceBotDataModel* BotInSlot(int slot);

  std::shared_ptr<RaceEventConfig> _config;
  RaceDataModel _raceData;
  // A race is decided once, however many leader checks were waiting.
  bool _decided = false;
  bool _starting = false;
};

}  // namespace live_ops
