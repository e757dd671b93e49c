/*
 * Drives the home screen's coin, star and lucky-plant counters and plays back the gains of a
 * level. StartFlow fills the counters, runs the playback and then pays a lucky-plant step that is
 * already reached. Coins and stars are credited only when the playback ends, while lucky-plant
 * points are in the store beforehand and are only shown arriving. _isWorking keeps the level
 * playback and the coin arrivals of UpdateCoinWithAnimation from overlapping, and holds popups
 * back through the show condition. _runningCounts tells both when their count-ups are over.
 */
#include "home/counters/player_home_data_updater.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core_game/model/game_config.h"
#include "core_game/services/core_game_services.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/rewards/reward_display_grid.h"
#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/utils/async_utils.h"
#include "foundation/utils/localization_utils.h"
#include "home/core_changes/player_recent_core_changed_data_store.h"
#include "home/lucky_plant/lucky_plant_config.h"
#include "home/main_menu/main_menu_manager.h"
#include "home/profile/profile_popup.h"
#include "home/services/home_services.h"
#include "online/remote_config/remote_config_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/texture.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace home {
namespace {

using foundation::FoundationServices;

foundation::DataManager& Data() {
  foundation::DataManager& data = *FoundationServices::DataManager();
  data.Initialize();
  return data;
}

// The in-memory gains, shared with the core game and changed in place. The stored record follows
// only through Save and Credit.
PlayerRecentCoreChangedData& Gains() {
  return *core_game::CoreGameServices::PlayerRecentCoreChangedData();
}

void SetText(const engine::Ref<engine::Text>& text, int value) {
  if (engine::Text* t = text.Get())
    t->text = foundation::LocalizationUtils::ToPersianNumbers(std::to_string(value));
}

engine::Task<> Wait(float seconds) {
  return foundation::AsyncUtils::WaitForSecondsAsync(seconds);
}

}  // namespace

void PlayerHomeDataUpdater::Awake() {
  HomeServices::PlayerHomeDataUpdater() = this;
  engine::Ref<PlayerHomeDataUpdater> self(this);
  // The condition outlives a single call, so it holds a Ref and reports not busy once the HUD is
  // gone. OnDestroy removes it by the same name.
  FoundationServices::PopupManager()->AddShowCondition(HomeDataUpdateConditionName, [self] {
    const PlayerHomeDataUpdater* hud = self.Get();
    return hud && hud->_isWorking;
  });
  if (engine::Button* b = luckyPlantButton.Get()) b->onClick.AddListener([this] { OpenLuckyPopUp(); });
  if (engine::Button* b = profileButton.Get()) b->onClick.AddListener([] { ProfilePopup::Open(); });
  // A credit that a killed process left half-way is finished before any total is shown.
  PlayerRecentCoreChangedDataStore::ResumeInterruptedCredit();
  foundation::DataManager& data = Data();
  // Subscribed after the resumed credit, so the totals that credit sets do not start the handlers
  // below.
  _onCoin = data.OnAfterPlayerCoinSet.Subscribe([this] { engine::Spawn(this, UpdateCoin()); });
  _onStar = data.OnAfterPlayerStarSet.Subscribe([this] { UpdateStar(); });
  Init();
  _onFrame = data.OnPlayerAvatarFrameChanged.Subscribe([this] { UpdateProfileImage(); });
  _onAvatar = data.OnPlayerAvatarChanged.Subscribe([this] { UpdateProfileImage(); });
}

void PlayerHomeDataUpdater::Init() {
  if (_isInitialized) return;
  _isInitialized = true;
  _luckyPlantConfig = LuckyPlantConfig::Get();
  if (!LuckyPlantProgress::HasActiveStep()) LuckyPlantProgress::SetActiveStep(0);
  _playerLuckyStep = LuckyPlantProgress::ActiveStep(static_cast<int>(_luckyPlantConfig->steps.size()));
  // StepCost reads both the config and the active step, so it has to follow the lines that set
  // them.
  _currentStepCost = StepCost();
  _playerCurrentLuckyPlantNumber = LuckyPlantProgress::Points();
}

void PlayerHomeDataUpdater::Start() {
  engine::Spawn(this, StartFlow());
}

engine::Task<> PlayerHomeDataUpdater::StartFlow() {
  co_await InitUi();
  co_await UpdateWithRecentCoreChanges();
  // Points already at the step's cost (a playback cut short, a step paid elsewhere) are paid now;
  // the claim moves the track on itself, so a step is never passed unpaid.
  co_await CheckReachedNewMilestone();
}

void PlayerHomeDataUpdater::OnDestroy() {
  _onCoin.Unsubscribe();
  _onStar.Unsubscribe();
  _onAvatar.Unsubscribe();
  _onFrame.Unsubscribe();
  _luckyPlantConfig.reset();
  if (auto& popups = FoundationServices::Storage().popupManager)
    popups->RemoveShowCondition(HomeDataUpdateConditionName);
  _cachedObjects.clear();
  auto& field = HomeServices::PlayerHomeDataUpdater();
  if (field.Get() == this) field = {};
}

// The step is clamped to the list before the lookup: with five steps, a step of 9 reads the cost
// of index 4.
int PlayerHomeDataUpdater::StepCost() const {
  const auto& steps = _luckyPlantConfig->steps;
  return steps.at(static_cast<size_t>(std::clamp(_playerLuckyStep, 0, static_cast<int>(steps.size()) - 1)))
      .cost;
}

// The stored total less the claimed coins whose arrival has not finished playing. With 550 stored
// and 50 on their way, the counter may show 500.
int PlayerHomeDataUpdater::ShowableCoins() const {
  return Data().PlayerCoin() - _coinsNotYetShown;
}

void PlayerHomeDataUpdater::ShowCoins(int coins) {
  SetText(coinText, coins);
}

void PlayerHomeDataUpdater::ShowStars(int stars) {
  SetText(starText, stars);
}

// The text shows the points as they are, while the bar is clamped to its ends: at a cost of 40, 30
// points fill it to 0.75, and 50 points show as 50 beside a full bar. The bar divides by
// _currentStepCost, so a new cost must be set before this is called.
void PlayerHomeDataUpdater::ShowLuckyPoints(int points) {
  SetText(playerLuckyPlantNumberText, points);
  if (engine::Slider* s = luckyPlantSlider.Get())
    s->SetValue(std::clamp(static_cast<float>(points) / static_cast<float>(_currentStepCost), 0.f, 1.f));
}

void PlayerHomeDataUpdater::UpdateUiByLevelCap() {
  // The remote config comes first; the bundled asset steps in when there is no manager or it
  // returns nothing.
  if (auto& remote = online::OnlineServices::RemoteConfigManager())
    _gameConfig = remote->GetRemoteConfig<core_game::GameConfig>("GameConfig");
  if (!_gameConfig) _gameConfig = engine::World::Current().assets().Load<core_game::GameConfig>("GameConfig");
  if (Data().PlayerScore() < _gameConfig->luckyPlantStartLevel)
    if (engine::GameObject* lucky = luckyObject.Get()) lucky->SetActive(false);
}

engine::Task<> PlayerHomeDataUpdater::InitUi() {
  UpdateUiByLevelCap();
  if (engine::Button* b = coinButton.Get())
    b->onClick.AddListener([] {
      if (auto& menu = HomeServices::MainMenuManager()) menu->SetMenuPage(MenuType::Shop, 0.3f);
    });
  SetText(stepNumberText, _currentStepCost);
  UpdateProfileImage();
  // The counters are filled before the step's rewards grow in, so they are never blank: the totals,
  // or with gains pending the state before the level, from which the playback counts.
  if (const PlayerRecentCoreChangedData& gains = Gains(); gains.HasChanged) {
    ShowCoins(ShowableCoins());
    ShowStars(Data().PlayerStar());
    // Only the lucky-plant points are taken back here, because only they are in the store already:
    // 35 stored with a gain of 10 shows 25. Pending coins and stars are not in their totals yet.
    ShowLuckyPoints(std::max(0, _playerCurrentLuckyPlantNumber - gains.LuckyPlant));
  } else {
    engine::Spawn(this, UpdateCoin());
    UpdateStar();
    ShowLuckyPoints(_playerCurrentLuckyPlantNumber);
  }
  co_await RefreshStepRewards();
}

engine::Task<> PlayerHomeDataUpdater::RefreshStepRewards() {
  foundation::RewardDisplayGrid* grid = rewardDisplayGrid.Get();
  if (!grid) co_return;
  // The cells live under rewardsParent when one is set, otherwise directly under the grid.
  engine::GameObject& cells = grid->rewardsParent ? grid->rewardsParent->gameObject() : grid->gameObject();
  for (const auto& cell : cells.children()) engine::Destroy(cell.get());
  co_await grid->DisplayRewardsAsync(
      _luckyPlantConfig->steps.at(static_cast<size_t>(_playerLuckyStep)).rewards, 2, false);
}

void PlayerHomeDataUpdater::UpdateProfileImage() {
  foundation::DataManager& data = Data();
  engine::Assets& assets = engine::World::Current().assets();
  auto show = [&assets](const engine::Ref<engine::RawImage>& image, const std::string& key) {
    engine::RawImage* raw = image.Get();
    if (!raw) return;
    // Caught separately for each image, so a missing avatar keeps its previous picture and does
    // not stop the frame from being updated.
    try {
      raw->texture = assets.Load<engine::Texture>(key);
      raw->SetNativeSize();
    } catch (const engine::AssetNotFound&) {
      engine::Debug::LogWarning("No picture for the profile key " + key);
    }
  };
  show(profileRawImage, data.PlayerAvatarKey());
  show(frameRawImage, data.PlayerAvatarFrameKey());
}

void PlayerHomeDataUpdater::UpdateStar() {
  // The stars are left alone only while the HUD is busy and gains are pending, because the
  // playback then drives that counter. A coin arrival also makes the HUD busy, but it does not
  // hold the stars back.
  if (!_isWorking || !Gains().HasChanged) ShowStars(Data().PlayerStar());
}

engine::Task<> PlayerHomeDataUpdater::UpdateCoin() {
  co_await Wait(kCoinShowDelaySeconds);
  // Judged after the delay, on the state as it is by then. Pending gains go to the playback, which
  // shows the coins itself, and a busy HUD is left to finish its own count.
  if (Gains().HasChanged)
    engine::Spawn(this, UpdateWithRecentCoreChanges());
  else if (!_isWorking)
    ShowCoins(ShowableCoins());
}

engine::Task<> PlayerHomeDataUpdater::UpdateWithRecentCoreChanges() {
  PlayerRecentCoreChangedData& gains = Gains();
  // Both StartFlow and UpdateCoin can start a playback. Nothing suspends between this test and
  // setting the flag, so the second caller returns without touching the gains.
  if (!gains.HasChanged || _isWorking) co_return;
  _isWorking = true;
  const int storedCoin = ShowableCoins();
  const int storedStar = Data().PlayerStar();
  const int storedLucky = LuckyPlantProgress::Points();
  // Copied before the first wait, because the shared record is changed further down while these
  // amounts are still needed.
  const int deltaCoin = gains.Coin, deltaStar = gains.Star, deltaLucky = gains.LuckyPlant;
  ShowCoins(storedCoin);
  ShowStars(storedStar);
  ShowLuckyPoints(std::max(0, storedLucky - deltaLucky));
  co_await Wait(kBeforeWaitSeconds);

  if (deltaLucky != 0) {
    // The points are in the store already; once the record forgets them, a playback that is cut
    // short and run again neither refills the bar nor pays a step twice.
    gains.LuckyPlant = 0;
    PlayerRecentCoreChangedDataStore::Save(gains);
    co_await ProcessLuckyPlantDelta(deltaLucky, storedLucky);
  }
  // The count runs from the total read at the start, since the gain itself is not credited until
  // after the count-ups.
  if (deltaStar != 0) co_await ShowStarAnimation(storedStar, storedStar + deltaStar, kCountSeconds);
  if (deltaCoin != 0) {
    engine::Spawn(FoundationServices::SoundManager()->PlaySfx(foundation::SoundType::CoinSfx));
    co_await ShowCoinAnimation(storedCoin, storedCoin + deltaCoin, kCountSeconds);
  }
  // The gains land when their count-ups end, on the totals as they are then: coins a claim paid and
  // stars a task spent meanwhile stay as they are.
  co_await foundation::AsyncUtils::WaitUntil([this] { return _runningCounts == 0; });
  PlayerRecentCoreChangedDataStore::Credit(Gains());
  // Cleared before the refresh below, because UpdateCoin shows the total only when the HUD is
  // free. That refresh replaces the end values of the count-ups, which were worked out from the
  // totals at the start.
  _isWorking = false;
  _playerCurrentLuckyPlantNumber = LuckyPlantProgress::Points();
  ShowLuckyPoints(_playerCurrentLuckyPlantNumber);
  engine::Spawn(this, UpdateCoin());
  UpdateStar();
}

// Replays points that are already stored, paying each step the bar fills. With 45 stored, a gain
// of 20 and a cost of 40, the bar starts at 25 and takes 15 to fill. The claim then leaves 5 in
// the store, and the remaining 5 fill the next step's bar from zero.
engine::Task<> PlayerHomeDataUpdater::ProcessLuckyPlantDelta(int deltaLucky, int storedLucky) {
  int current = std::max(0, storedLucky - deltaLucky);
  int remaining = deltaLucky;
  _playerCurrentLuckyPlantNumber = current;
  ShowLuckyPoints(current);
  co_await Wait(kStepPauseSeconds / 4);
  // One lap of the track at most per playback: points beyond it wait in the store for the next.
  const size_t laps = _luckyPlantConfig->steps.size();
  for (size_t claims = 0; remaining > 0 && claims <= laps;) {
    // Kept in a local, because the claim below replaces _currentStepCost with the next step's
    // cost.
    const int stepCost = _currentStepCost;
    const int spaceLeft = stepCost - current;
    // Strictly less, so a gain that exactly fills the step goes on to the claim: with 15 left and
    // 15 to fill, the step is paid.
    if (remaining < spaceLeft) {
      const int to = current + remaining;
      co_await ShowLuckyPlantFillingAnimation(current, to, kCountSeconds);
      _playerCurrentLuckyPlantNumber = current = to;
      remaining = 0;
      break;
    }
    co_await ShowLuckyPlantFillingAnimation(current, stepCost, kCountSeconds);
    // The bar only illustrates; the stored points decide whether the step is paid. With three
    // steps, at most three claims are made, and a fourth pass can fill the bar but not claim.
    if (LuckyPlantProgress::Points() < stepCost || claims == laps) break;
    co_await CheckReachedNewMilestone();
    ++claims;
    // Points already past the cost make spaceLeft negative, and subtracting that would enlarge the
    // remainder, so it counts as zero.
    remaining -= std::max(spaceLeft, 0);
    // GoToNextStep has already put the leftover points on the bar. It goes back to zero so that
    // the leftover can be seen filling in.
    current = 0;
    _playerCurrentLuckyPlantNumber = 0;
    ShowLuckyPoints(0);
    SetText(stepNumberText, _currentStepCost);
    co_await Wait(kStepPauseSeconds);
  }
  // The store has the last word, whatever the animation ended on.
  _playerCurrentLuckyPlantNumber = LuckyPlantProgress::Points();
  ShowLuckyPoints(_playerCurrentLuckyPlantNumber);
}

void PlayerHomeDataUpdater::AddToRecentChanges(const foundation::ClaimRewardModel& reward) {
  const int type = static_cast<int>(reward.Type);
  if (type < 0 || type > 8) throw std::out_of_range("reward type " + std::to_string(type));
}

engine::Task<> PlayerHomeDataUpdater::CheckReachedNewMilestone() {
  // Pays one step per call. The flag covers the popup and the pause after it, so a second caller
  // returns at once instead of opening another claim in that time.
  if (LuckyPlantProgress::Points() < _currentStepCost || _hasCheckForLuckyPlantPrize) co_return;
  // A copy, because the list is moved into the popup while the config keeps its own for the next
  // lap.
  std::vector<foundation::ClaimRewardModel> rewards =
      _luckyPlantConfig->steps.at(static_cast<size_t>(_playerLuckyStep)).rewards;
  // Throws on a type outside 0 to 8, before the flag is set or the popup opened, so such a step
  // changes nothing.
  for (const auto& reward : rewards) AddToRecentChanges(reward);
  _hasCheckForLuckyPlantPrize = true;
  auto* popup = FoundationServices::PopupManager()->ShowPopup<foundation::ClaimRewardPopup>(
      foundation::ClaimRewardPopup::PopupKey);
  {
    // The step's rewards and the move past it land together, so the step is paid exactly once.
    foundation::PrefManager::Transaction claim;
    if (popup) popup->ClaimReward(std::move(rewards), foundation::RewardContext::Home);
    GoToNextStep();
  }
  co_await Wait(kStepPauseSeconds);
  _hasCheckForLuckyPlantPrize = false;
}

bool PlayerHomeDataUpdater::CheckGoNextStep() const {
  return LuckyPlantProgress::Points() >= _currentStepCost;
}

void PlayerHomeDataUpdater::GoToNextStep() {
  // Surplus points carry over: 45 at a cost of 40 leave 5. This has to use the old cost, so it
  // comes before the step moves on.
  const int points = std::max(0, LuckyPlantProgress::Points() - _currentStepCost);
  LuckyPlantProgress::SetPoints(points);
  // The track is a loop: after index 4 of five steps comes index 0.
  _playerLuckyStep = (_playerLuckyStep + 1) % static_cast<int>(_luckyPlantConfig->steps.size());
  _currentStepCost = StepCost();
  LuckyPlantProgress::SetActiveStep(_playerLuckyStep);
  _playerCurrentLuckyPlantNumber = points;
  ShowLuckyPoints(points);
  SetText(stepNumberText, _currentStepCost);
  engine::Spawn(this, RefreshStepRewards());
}

void PlayerHomeDataUpdater::UpdateLuckyPlantBarState() {
  ShowLuckyPoints(_playerCurrentLuckyPlantNumber);
  SetText(stepNumberText, _currentStepCost);
}

void PlayerHomeDataUpdater::OpenLuckyPopUp() {
  UpdateLuckyPlantBarState();
  // A second tap while the popup is still up (or closing) opens no second one behind it.
  if (_luckyPopUp) return;
  _luckyPopUp = &FoundationServices::PopupManager()->ShowPopup(LuckyPlantPopUpKey)->gameObject();
}

void PlayerHomeDataUpdater::ResetLuckyData() {
  // Set before StepCost is called, so that the cost read is the first step's.
  _playerLuckyStep = 0;
  _playerCurrentLuckyPlantNumber = 0;
  _currentStepCost = StepCost();
  {
    // Step and points change in one transaction, so that the old points are not left standing
    // against the first step.
    foundation::PrefManager::Transaction reset;
    LuckyPlantProgress::SetActiveStep(0);
    LuckyPlantProgress::SetPoints(0);
  }
  ShowLuckyPoints(0);
  SetText(stepNumberText, _currentStepCost);
  engine::Spawn(this, RefreshStepRewards());
}

engine::Task<> PlayerHomeDataUpdater::UpdateCoinWithAnimation(int claimedCoin) {
  // The coins are the player's already; until they arrive here the counter shows the total without them.
  _coinsNotYetShown += claimedCoin;
  if (!_isWorking) ShowCoins(ShowableCoins());
  // They arrive once the HUD is free and the popup queue has put up what waited in it (the claim's
  // own popup, which a busy HUD holds back): a count-up started first would hold that popup itself.
  auto waiting = [this] {
    return _isWorking || FoundationServices::PopupManager()->GetPopUpManagerQueueCount() > 0;
  };
  while (waiting()) co_await foundation::AsyncUtils::WaitUntil([waiting] { return !waiting(); });
  // The loop above checks again after each wake-up, because another arrival may have taken the HUD
  // first. Nothing suspends between its last check and this line.
  _isWorking = true;
  // Worked out after the wait, since the total may have moved while this arrival was queued.
  const int storedCoin = ShowableCoins();
  ShowCoins(storedCoin);
  co_await Wait(kBeforeWaitSeconds);
  if (claimedCoin != 0) {
    engine::Spawn(FoundationServices::SoundManager()->PlaySfx(foundation::SoundType::CoinSfx));
    co_await ShowCoinAnimation(storedCoin, storedCoin + claimedCoin, kCountSeconds);
    // ShowCoinAnimation only starts the count-up, so its end is awaited here before the HUD is
    // released.
    co_await foundation::AsyncUtils::WaitUntil([this] { return _runningCounts == 0; });
  }
  // Only this claim's share is released. With 580 stored and claims of 50 and 30 waiting, the
  // counter starts at 500, the first arrival takes it to 550, and the second counts from 550 to
  // 580.
  _coinsNotYetShown -= claimedCoin;
  _isWorking = false;
  co_await Wait(kCoinShowDelaySeconds);
  // Another arrival or playback may have begun during the delay, and the counter is then its to
  // drive.
  if (!_isWorking) ShowCoins(ShowableCoins());
}

void PlayerHomeDataUpdater::CountUp(engine::Ref<engine::Text> text, engine::Ref<engine::RectTransform> bar,
                                    int beginValue, int endValue, float duration) {
  auto value = std::make_shared<int>(beginValue);
  SetText(text, beginValue);
  // Raised before the tween exists, so a caller that waits for zero right after CountUp returns
  // does wait for this count.
  ++_runningCounts;
  engine::Ref<PlayerHomeDataUpdater> self(this);
  engine::Tween count = engine::DOTween::To([value] { return *value; },
                                            [value, text](int v) {
                                              *value = v;
                                              SetText(text, v);
                                            },
                                            endValue, duration);
  count.SetTarget(text);
  count.OnComplete([bar, duration] {
    if (engine::RectTransform* b = bar.Get()) engine::DOScale(b, 1.f, duration);
  });
  // Lowered on kill rather than on completion, so a count cut short also releases whoever waits
  // for _runningCounts to reach zero.
  count.OnKill([self] {
    if (PlayerHomeDataUpdater* hud = self.Get()) --hud->_runningCounts;
  });
}

engine::Task<> PlayerHomeDataUpdater::ShowStarAnimation(int beginValue, int endValue, float duration) {
  if (endValue != 0) {
    if (engine::RectTransform* b = starBar.Get()) engine::DOScale(b, kPulseScale, duration);
    // The await covers launching the icons, not their landing, so the last ones may still be
    // flying when the count starts.
    co_await DoAnimation(starIcon, beginValue, endValue, duration / 1.25f, ShootingStarKey);
  }
  CountUp(starText, starBar, beginValue, endValue, duration);
}

engine::Task<> PlayerHomeDataUpdater::ShowCoinAnimation(int beginValue, int endValue, float duration) {
  if (endValue != 0) {
    if (engine::RectTransform* b = coinBar.Get()) engine::DOScale(b, kPulseScale, duration);
    co_await DoAnimation(coinIcon, beginValue, endValue, duration / 1.25f, ShootingCoinKey);
  }
  CountUp(coinText, coinBar, beginValue, endValue, duration);
}

engine::Task<> PlayerHomeDataUpdater::ShowLuckyPlantFillingAnimation(int beginValue, int endValue,
                                                                     float duration) {
  // With nothing left to fill, as when the points already exceed the cost, the animation is
  // skipped and the end value is shown directly.
  if (beginValue < endValue) co_await AnimateLuckyPlantValue(beginValue, endValue, duration);
  ShowLuckyPoints(endValue);
}

engine::Task<> PlayerHomeDataUpdater::AnimateLuckyPlantValue(int beginValue, int endValue, float duration) {
  if (endValue != 0)
    co_await DoAnimation(luckyPlanetIcon, beginValue, endValue, duration / 1.25f, ShootingLuckyPlantKey);
  auto value = std::make_shared<int>(beginValue);
  engine::Ref<PlayerHomeDataUpdater> self(this);
  engine::Tween count = engine::DOTween::To([value] { return *value; },
                                            [value, self](int v) {
                                              *value = v;
                                              if (PlayerHomeDataUpdater* hud = self.Get())
                                                hud->ShowLuckyPoints(v);
                                            },
                                            endValue, duration);
  count.SetTarget(self);
  // Awaited, unlike CountUp, so the bar has finished filling before the caller goes on to pay the
  // step.
  co_await engine::AwaitCompletion(count);
}

// Picks how many icons fly for a change. Up to 4 it is one each, and none for a loss; from 5 to 19
// it is a quarter rounded down, so 5 gives 1 and 19 gives 4; from 20 on it stays at 5.
int PlayerHomeDataUpdater::DetermineCountOfAnimation(int beginValue, int endValue) {
  const int d = endValue - beginValue;
  if (d <= 4) return std::max(d, 0);
  if (d >= 20) return 5;
  return d / 4;
}

engine::Task<> PlayerHomeDataUpdater::DoAnimation(engine::Ref<engine::RectTransform> target, int beginValue,
                                                  int endValue, float duration,
                                                  const char* shootingObjectKey) {
  const int n = DetermineCountOfAnimation(beginValue, endValue);
  for (int i = 0; i < n; ++i) {
    co_await Wait(kIconIntervalSeconds);
    // Looked up after each pause, since the target may be destroyed between two icons; the rest
    // are then dropped.
    engine::RectTransform* t = target.Get();
    if (!t) co_return;
    // The middle of the screen: the centre of the root canvas the HUD draws on.
    engine::Canvas* c = canvas.Get();
    engine::Canvas* root = c ? c->rootCanvas() : nullptr;
    const engine::Vec2 middle = root ? root->transform().WorldRect().center() : engine::Vec2{540, 960};
    // The icon becomes a child of the target, so the start point is passed in the target's local
    // space.
    ShowCoinsAnimation(*t, t->InverseTransformPoint(middle), duration, shootingObjectKey);
  }
}

void PlayerHomeDataUpdater::ShowCoinsAnimation(engine::RectTransform& target, engine::Vec2 startPoint,
                                               float duration, const char* shootingObjectKey) {
  const engine::TemplateFn& build = engine::World::Current().assets().GetTemplate(shootingObjectKey);
  _cachedObjects.push_back(&build);
  engine::GameObject* icon = engine::Instantiate(build, &target.gameObject());
  icon->transform().SetLocalPosition(startPoint);
  engine::Ref<engine::GameObject> piece(icon);
  auto gone = [piece] {
    if (engine::GameObject* go = piece.Get()) engine::Destroy(go);
  };
  // The flight ends at the target's own origin. The icon is destroyed on either ending, so a
  // killed tween leaves none hanging on the HUD.
  engine::DOLocalMove(&icon->transform(), {0, 0}, duration)
      .SetEase(engine::Ease::InOutQuad)
      .OnComplete(gone)
      .OnKill(gone);
}

}  // namespace home
