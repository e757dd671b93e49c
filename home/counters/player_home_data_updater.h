#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "foundation/utils/notification.h"
#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
class Canvas;
class RawImage;
class Slider;
class Text;
}  // namespace engine
namespace foundation {
class RewardDisplayGrid;
}
namespace core_game {
struct GameConfig;
}

namespace home {

struct LuckyPlantConfig;

// The home page's HUD: coins, stars, the avatar in its frame and the lucky-plant bar. When the page
// comes up it plays back what the last level earned (the pending gains): the bar fills step by step,
// paying each milestone it completes, then the stars and the coins count up with icons flying in,
// and the gains reach the totals once. It also shows coins claimed on the home screen arriving.
// While it plays, the popup queue waits.
class PlayerHomeDataUpdater : public engine::Component {
 public:
  static constexpr const char* HomeDataUpdateConditionName = "HomeDataUpdateConditionName";
  static constexpr const char* ShootingCoinKey = "ShootingCoin";
  static constexpr const char* ShootingStarKey = "ShootingStar";
  static constexpr const char* ShootingLuckyPlantKey = "ShootingLuckyPlant";
  static constexpr const char* LuckyPlantPopUpKey = "LuckyPlantPopUp";
  static constexpr float kBeforeWaitSeconds = 0.75f;
  static constexpr float kCountSeconds = 0.65f;
  static constexpr float kCoinShowDelaySeconds = 0.3f;
  static constexpr float kIconIntervalSeconds = 0.05f;
  static constexpr float kStepPauseSeconds = 0.2f;
  static constexpr float kPulseScale = 1.1f;

  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::Text> starText;
  engine::Ref<engine::Button> coinButton;
  engine::Ref<engine::RectTransform> coinBar;
  engine::Ref<engine::RectTransform> coinIcon;
  engine::Ref<engine::RectTransform> starBar;
  engine::Ref<engine::RectTransform> starIcon;
  engine::Ref<engine::Slider> luckyPlantSlider;
  engine::Ref<engine::Text> stepNumberText;
  engine::Ref<engine::Text> playerLuckyPlantNumberText;
  engine::Ref<engine::Button> luckyPlantButton;
  engine::Ref<engine::RectTransform> luckyPlanetIcon;
  engine::Ref<engine::GameObject> luckyObject;
  engine::Ref<engine::RawImage> profileRawImage;
  engine::Ref<engine::RawImage> frameRawImage;
  engine::Ref<engine::Button> profileButton;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<foundation::RewardDisplayGrid> rewardDisplayGrid;

  // Plays the pending gains back into the counters and credits them; nothing when none are pending
  // or the HUD is busy.
  engine::Task<> UpdateWithRecentCoreChanges();
  // Shows `claimedCoin` coins, already credited by their claim, arriving on the counter. While the
  // HUD is busy it waits its turn.
  engine::Task<> UpdateCoinWithAnimation(int claimedCoin);
  // Starts the track again: step 0, no points.
  void ResetLuckyData();
  void OpenLuckyPopUp();

  // Pays the active step when its points are reached: its rewards and the move to the next step are
  // one store commit.
  engine::Task<> CheckReachedNewMilestone();
  engine::Task<> ProcessLuckyPlantDelta(int deltaLucky, int storedLucky);
  // Checks that a milestone's reward is one the game knows (std::out_of_range otherwise). Nothing
  // goes into the pending gains: the claim credits its coins itself.
  static void AddToRecentChanges(const foundation::ClaimRewardModel& reward);
  bool CheckGoNextStep() const;
  void GoToNextStep();
  void UpdateLuckyPlantBarState();

  void UpdateStar();
  engine::Task<> UpdateCoin();
  void UpdateProfileImage();
  void UpdateUiByLevelCap();
  engine::Task<> InitUi();

  // Icons flown for a count from beginValue to endValue: one each up to 4, then one per 4, at most 5.
  static int DetermineCountOfAnimation(int beginValue, int endValue);

  bool isWorking() const { return _isWorking; }
  int activeStep() const { return _playerLuckyStep; }
  int shownLuckyPlantNumber() const { return _playerCurrentLuckyPlantNumber; }
  const std::shared_ptr<const LuckyPlantConfig>& luckyPlantConfig() const { return _luckyPlantConfig; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Init();
  engine::Task<> StartFlow();
  engine::Task<> ShowStarAnimation(int beginValue, int endValue, float duration);
  engine::Task<> ShowCoinAnimation(int beginValue, int endValue, float duration);
  engine::Task<> ShowLuckyPlantFillingAnimation(int beginValue, int endValue, float duration);
  engine::Task<> AnimateLuckyPlantValue(int beginValue, int endValue, float duration);
  engine::Task<> DoAnimation(engine::Ref<engine::RectTransform> target, int beginValue, int endValue,
                             float duration, const char* shootingObjectKey);
  void ShowCoinsAnimation(engine::RectTransform& target, engine::Vec2 startPoint, float duration,
                          const char* shootingObjectKey);
  // Counts `text` up and pulses `bar` back once the count is over; returns once the count has begun.
  void CountUp(engine::Ref<engine::Text> text, engine::Ref<engine::RectTransform> bar, int beginValue,
               int endValue, float duration);
  void ShowLuckyPoints(int points);
  void ShowCoins(int coins);
  void ShowStars(int stars);
  // The coins the counter may show: the total less the claimed coins still to arrive on it.
  int ShowableCoins() const;
  int StepCost() const;
  engine::Task<> RefreshStepRewards();

  std::shared_ptr<const LuckyPlantConfig> _luckyPlantConfig;
  std::shared_ptr<const core_game::GameConfig> _gameConfig;
  int _playerLuckyStep = 0;
  int _currentStepCost = 1;
  int _playerCurrentLuckyPlantNumber = 0;
  bool _isInitialized = false;
  bool _isWorking = false;
  bool _hasCheckForLuckyPlantPrize = false;
  int _coinsNotYetShown = 0;
  // Count-ups still running; the credit waits for them.
  int _runningCounts = 0;
  engine::Ref<engine::GameObject> _luckyPopUp;
  std::vector<const engine::TemplateFn*> _cachedObjects;
  foundation::Subscription _onCoin, _onStar, _onAvatar, _onFrame;
};

}  // namespace home
