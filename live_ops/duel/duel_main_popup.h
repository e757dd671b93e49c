#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "foundation/rewards/claim_reward_model.h"
#include "foundation/rewards/reward_popup_asset_key_repo.h"
#include "foundation/utils/notification.h"
#include "live_ops/events/duel_event_config.h"
#include "platform/engine/tween.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
namespace foundation {
class PersianDigitalTimerView;
}

namespace live_ops {

class DuelBarUI;
class DuelHudButtonHandler;
class OpponentFinderTabHandler;
class ResultTabHandler;

// The duel popup: the two fighters with their points and the bar between them, the search tab until
// an opponent is found, then the hourglass and the play button, and the result once the duel is over.
class DuelMainPopup : public foundation::BasePopupController {
 public:
  engine::Ref<engine::Button> Chest;
  engine::Ref<engine::GameObject> ChestPopUp;
  // The template key of one chest reward item (a DuelReward), made under rewardPopUpParent.
  std::string rewardItemTemplate;
  engine::Ref<engine::RectTransform> rewardPopUpParent;
  engine::Ref<OpponentFinderTabHandler> FinderTabHandler;
  engine::Ref<live_ops::ResultTabHandler> resultTabHandler;
  engine::Ref<engine::GameObject> Bars;
  engine::Ref<engine::GameObject> BarBorder;
  engine::Ref<DuelBarUI> duelBarUI;
  engine::Ref<engine::Text> playerScore;
  engine::Ref<engine::Text> playerName;
  engine::Ref<engine::Text> botScore;
  engine::Ref<engine::Text> botName;
  engine::Ref<engine::Image> playerAvatarImage;
  engine::Ref<engine::Image> playerFrameImage;
  engine::Ref<engine::Image> opponentAvatarImage;
  engine::Ref<engine::Image> opponentFrameImage;
  engine::Ref<engine::Button> PlayButton;
  engine::Ref<engine::Text> PlayButoonText;
  engine::Ref<engine::GameObject> sandWatchTimer;
  engine::Ref<foundation::PersianDigitalTimerView> timerView;
  std::vector<engine::Ref<engine::Button>> closeButtons;

  // How the result shows the winner and the loser.
  float animDuration = 0.5f;
  engine::Color loseColor{0.5f, 0.5f, 0.5f, 1};
  engine::Ease moveEase = engine::Ease::OutQuad;
  engine::Ease scaleEase = engine::Ease::OutBack;
  float loseScale = 0.9f;
  float winScale = 1.1f;
  float positionOffset = 0;

  engine::Task<> Setup();
  engine::Task<> CalculatePlayerProgreesInBar();
  engine::Task<> UpdateCompetitionData(int botScore);
  void SetBar(int botScore);
  engine::Task<> BotSetup();
  void CreateBot();
  void ShowEventData();
  void Notif();
  bool IsEventRunning() const;
  void ShowResultPopup();
  void PlayCoreGame();
  engine::Task<> TryToLoadCoreGame();
  void LoadAndApplyPlayerProfile();
  void LoadAndApplyBotProfile();
  void ShowSandWatch();
  void HideSandWatch();
  void WinLoseAttachObservers();
  void SubscribeToFinderEvents();
  void UnsubscribeFromEvents();
  void BindButtonsClickEvents();
  void InitializeRewardsInChestPopUp();
  bool GetDuelEventConfig();

  void UpdateFighterUI(bool isPlayerWon);
  void ApplyFighterState(engine::GameObject* fighter, float scale, std::optional<engine::Color> color,
                         bool isWinner, bool isPlayer);
  void AnimateFighterScale(engine::GameObject* fighter, float scale);
  void AnimateFighterPosition(engine::GameObject* fighter, bool isWinner, bool isPlayer);
  void ApplyFighterColor(engine::GameObject* fighter, std::optional<engine::Color> color);
  static void DetermineOrder(engine::GameObject* winner, engine::GameObject* loser);
  void AddToPopup(const foundation::ClaimRewardModel& reward);

  // Whether the popup has finished setting itself up (its enter animation may still play).
  bool IsSetUp() const { return _setUp; }
  const std::shared_ptr<DuelEventConfig>& Config() const { return _duelEventConfig; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Task<> StartAsync();
  DuelHudButtonHandler* HudButton() const;

  std::shared_ptr<DuelEventConfig> _duelEventConfig;
  std::shared_ptr<const foundation::RewardPopupAssetKeyRepo> _keyRepo;
  foundation::Subscription _onDuelStarted;
  foundation::Subscription _onOpponentFinded;
  bool _setUp = false;
  bool _isLoading = false;
};

}  // namespace live_ops
