/*
 * Declares the win streak's popup as one controller and three section components. The controller
 * refers to its sections and each section refers back to it, so control can pass both ways. Every
 * section takes the event config through Setup as a shared_ptr, as the controller also holds it,
 * so the config stays alive while one of them keeps it. The autoStart and keepWinStreak flags are
 * the same pair in the controller's ResolveDependencies and in the main section's Setup.
 */
#pragma once
#include <memory>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "live_ops/win_streak/win_streak_event_config.h"
#include "live_ops/win_streak/win_streak_player_profile.h"
#include "platform/engine/tween.h"

namespace engine {
// These types stay incomplete in this header, which is enough for declaring engine::Ref members. A
// source file that calls into a button or a text has to include its header.
class Button;
class Text;
}  // namespace engine
namespace foundation {
class PersianDigitalTimerView;
}

namespace live_ops {

// Needed ahead of the sections, because they refer to the popup while the popup, defined last,
// refers to them.
class WinStreakPopup;

// Won runs so far, the time left and the start button.
class WinStreakStartPopup : public engine::Component {
 public:
  engine::Ref<engine::Button> startButton;
  engine::Ref<engine::Button> backGroundCloseButton;
  engine::Ref<engine::Text> maxEventWin;
  engine::Ref<foundation::PersianDigitalTimerView> startTimerView;
  engine::Ref<WinStreakPopup> winStreakPopup;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  void Setup(std::shared_ptr<WinStreakEventConfig> config);

 protected:
  void Awake() override;

 private:
  void ClosePanel();
  std::shared_ptr<WinStreakEventConfig> _winStreakEventConfig;
};

// A counter running to 100 while the racers pop in one by one; then the continue button.
class WinStreakMatchMakingPopup : public engine::Component {
 public:
  float scaleUp = 0.35f;
  float scaleDuration = 0.1f;
  engine::Ref<engine::Button> continueButton;
  engine::Ref<engine::Text> userCounter;
  engine::Ref<WinStreakPopup> winStreakPopup;
  engine::Ref<WinStreakPlayerProfile> playerProfile;
  std::vector<engine::Ref<engine::GameObject>> allPlayers;
  std::vector<engine::Ref<WinStreakPlayerProfile>> botProfiles;

  void Setup(std::shared_ptr<WinStreakEventConfig> config);
  // The list is borrowed for the call. Work that goes on after the return, such as a tween
  // callback, needs its own copy.
  void FindUserByAnimation(int current, int target,
                           const std::vector<engine::Ref<engine::GameObject>>& profiles);
  void Continue();

 protected:
  void Awake() override;

 private:
  std::shared_ptr<WinStreakEventConfig> _winStreakEventConfig;
  engine::Tween _counter;
};

// The racers on the path: one step forward after each finished level, the drop-outs falling away.
class WinStreakMainPopup : public engine::Component {
 public:
  // The fall's values are compile-time constants shared by all instances, while jumpPower and
  // duration below can differ from one instance to the next.
  static constexpr engine::Vec2 kFallOffset{150, -100};
  static constexpr float kFallDuration = 1.2f;

  engine::Ref<WinStreakPopup> winStreakPopup;
  engine::Ref<engine::RectTransform> startPoint;
  std::vector<engine::Ref<WinStreakPlayerProfile>> botProfiles;
  std::vector<engine::Ref<WinStreakPlayerProfile>> failedProfiles;
  engine::Ref<WinStreakPlayerProfile> playerProfile;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Text> playerCounter;
  engine::Ref<engine::Text> stepCounter;
  engine::Ref<foundation::PersianDigitalTimerView> startTimerView;
  float jumpPower = 2;
  float duration = 0.5f;

  void Setup(std::shared_ptr<WinStreakEventConfig> config, bool autoStart, bool keepWinStreak);
  void TryToUpdateState();
  void HandleUserChurn(const WinStreakStepData& step);

 protected:
  void Awake() override;

 private:
  void PlaceRacers(engine::Vec3 position);
  void JumpProfiles(const WinStreakStepData& step);
  void RemoveFailedPlayers(engine::Vec3 position);
  void OnRemoveUser();
  void RemovePlayer();
  void RefreshCounters();
  void SetCloseUsable(bool usable);

  std::shared_ptr<WinStreakEventConfig> _winStreakEventConfig;
  std::vector<engine::Vec3> _initialOffsets;
  std::vector<engine::Ref<WinStreakPlayerProfile>> _aheadProfiles;
  // Plain bools have no value of their own at construction, so these initializers make a section
  // that was not set up start with every flag off.
  bool _keepWinStreak = false;
  bool _autoStart = false;
  bool _prepared = false;
  bool _playerRemoved = false;
};

// The win streak's popup: its start, matchmaking and main sections.
class WinStreakPopup : public foundation::BasePopupController {
 public:
  engine::Ref<WinStreakStartPopup> winStreakStartPopup;
  engine::Ref<WinStreakMatchMakingPopup> matchMakingPopup;
  engine::Ref<WinStreakMainPopup> winStreakMainPopup;

  void ResolveDependencies(bool autoStart, bool keepWinStreak);
  // The pointer is borrowed, not owned, and is null when the reference has no live object, so a
  // caller checks it before use.
  live_ops::WinStreakMainPopup* MainSection() const { return winStreakMainPopup.Get(); }

  void GoToMatchMakingSection();
  void GoToMainSection();
  // WinStreakRun has functions of the same names that run their close callback before they touch
  // the stored run, so code that passes this popup's closing there cannot count on an open popup
  // afterwards.
  void WinEvent();
  void LoseEvent();

 protected:
  void Start() override;

 private:
  // Takes the common base type, so one function can serve all three sections.
  void Show(engine::Component* section);
  std::shared_ptr<WinStreakEventConfig> _winStreakEventConfig;
  bool _autoStart = false;
  bool _keepWinStreak = false;
};

}  // namespace live_ops
