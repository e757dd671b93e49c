/*
 * Drives the duel popup from opening to result. Start spawns StartAsync, which binds the buttons,
 * fetches the active configuration, fills in the scores and profiles and then subscribes to the
 * search tab. From there events lead: a started duel creates the bot and sets the finish timer, a
 * found opponent shows its profile, and the timer's end leads to ShowResultPopup. Rules and
 * storage stay in DuelLogic; the popup shares the configuration object with it and reads the
 * player's points from there. Several steps wait for the search tab, so references used after a
 * wait are looked up again.
 */
#include "live_ops/duel/duel_main_popup.h"

#include <exception>
#include <utility>

#include "core_game/end_game/duel_win_lose_observer.h"
#include "core_game/end_game/end_game_notifier.h"
#include "core_game/services/core_game_services.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "foundation/timers/timer_manager.h"
#include "foundation/utils/async_utils.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/rtl_utils.h"
#include "home/play_entry/core_game_entry.h"
#include "home/play_entry/need_more_heart_popup_handler.h"
#include "live_ops/bots/bot_manager.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/duel/duel_bar_ui.h"
#include "live_ops/duel/duel_hud_button_handler.h"
#include "live_ops/duel/duel_logic.h"
#include "live_ops/duel/duel_reward.h"
#include "live_ops/duel/opponent_finder_tab_handler.h"
#include "live_ops/duel/result_tab_handler.h"
#include "live_ops/events/event_button_activator.h"
#include "live_ops/services/live_ops_services.h"
#include "online/analytics/game_event_sender.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace live_ops {

using foundation::FoundationServices;

namespace {

// An empty key or a failed load leaves the present picture in place; the exception stops here so
// that a missing avatar does not break off the popup's setup.
void ShowSprite(const engine::Ref<engine::Image>& image, const std::string& key) {
  engine::Image* target = image.Get();
  if (!target || key.empty()) return;
  try {
    target->sprite = engine::World::Current().assets().Load<engine::Sprite>(key);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("No picture for the duel's fighter key " + key + ": " + e.what());
  }
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

std::string Persian(int value) {
  return foundation::LocalizationUtils::ToPersianNumbers(std::to_string(value));
}

}  // namespace

// The chest button toggles the panel by its active state, so starting hidden makes the first click
// open it.
void DuelMainPopup::Awake() {
  if (engine::GameObject* panel = ChestPopUp.Get()) panel->SetActive(false);
}

void DuelMainPopup::Start() {
  BasePopupController::Start();
  // Rewards owed by this duel (the start rewards after the search, a won duel's) are paid however the
  // popup closes; a claim with nothing owed does nothing.
  OnClose = [before = std::move(OnClose)] {
    // The handler set before this one is kept and runs first; replacing it outright would lose
    // whatever the opener of the popup had attached.
    if (before) before();
    DuelLogic::ClaimOwedRewards();
  };
  engine::Spawn(this, StartAsync());
}

// The order matters. Buttons are bound before the configuration is checked, and everything after
// the check dereferences the configuration. The stored progress is shown before Setup, which sets
// the points back to 0 when no duel is running or being started. The set-up mark comes last, so it
// stays false when there is no active duel.
engine::Task<> DuelMainPopup::StartAsync() {
  WinLoseAttachObservers();
  BindButtonsClickEvents();
  if (!GetDuelEventConfig()) co_return;
  InitializeRewardsInChestPopUp();
  if (DuelLogic::HasBotRecord(*_duelEventConfig)) co_await CalculatePlayerProgreesInBar();
  co_await Setup();
  SubscribeToFinderEvents();
  if (DuelHudButtonHandler* hud = HudButton()) hud->SetTimerToDuelRemainingTime();
  _setUp = true;
}

// The finder's handlers capture `this`, so they are detached first. The world may already be gone
// during shutdown, which is why it is asked for with TryCurrent before the icon table is released.
void DuelMainPopup::OnDestroy() {
  UnsubscribeFromEvents();
  if (_keyRepo)
    if (engine::World* world = engine::World::TryCurrent()) world->assets().Release(_keyRepo);
  _keyRepo = nullptr;
}

// On false the popup is already closing and `_duelEventConfig` is null, so the caller must stop
// there.
bool DuelMainPopup::GetDuelEventConfig() {
  _duelEventConfig = DuelLogic::ActiveConfig();
  if (_duelEventConfig) return true;
  engine::Debug::LogError("The duel is not active: its popup closes");
  Close();
  return false;
}

// Null is a normal answer when the container, the activator, the button or its handler is absent;
// callers check for it.
DuelHudButtonHandler* DuelMainPopup::HudButton() const {
  std::shared_ptr<LiveOpsSubContainer> liveOps = core_game::CoreGameServices::LiveOpsSubContainer();
  if (!liveOps || !liveOps->EventButtonActivator) return nullptr;
  engine::GameObject* button = liveOps->EventButtonActivator->GetActiveButton(typeid(DuelEventConfig));
  return button ? button->GetComponent<DuelHudButtonHandler>() : nullptr;
}

void DuelMainPopup::WinLoseAttachObservers() {
  // The registry keeps the first observer of its class for the life of the app; its actions reach
  // only the stored duel, never this popup.
  std::shared_ptr<core_game::EndGameNotifier> notifier = core_game::CoreGameServices::EndGameNotifier();
  if (!notifier) return;
  // One observer object is attached to both lists, so wins and losses pass through the same
  // participation condition.
  auto observer = std::make_shared<core_game::DuelWinLoseObserver>(DuelLogic::TakesPartInRunningDuel,
                                                                   DuelLogic::TrackWin, DuelLogic::TrackLose);
  notifier->AttachWinObserver(observer);
  notifier->AttachLoseObserver(observer);
}

void DuelMainPopup::BindButtonsClickEvents() {
  if (engine::Button* b = PlayButton.Get()) b->onClick.AddListener([this] { PlayCoreGame(); });
  for (const engine::Ref<engine::Button>& ref : closeButtons)
    if (engine::Button* b = ref.Get())
      b->onClick.AddListener([this] {
        // A second click while the popup is closing would otherwise report the close event again.
        if (IsClosing()) return;
        online::SendToGameAnalyticsAndFirebase("EVE_Duel_Panel_Close");
        Close();
      });
  if (engine::Button* b = Chest.Get())
    b->onClick.AddListener([this] {
      if (engine::GameObject* panel = ChestPopUp.Get()) panel->SetActive(!panel->activeSelf());
    });
}

// Adds items without removing earlier ones, so a second call would show each win reward twice.
void DuelMainPopup::InitializeRewardsInChestPopUp() {
  for (const foundation::ClaimRewardModel& reward : _duelEventConfig->winRewards) AddToPopup(reward);
}

// The icon table is loaded for the first reward and kept for the rest. Any failure, including the
// exception thrown here for a type without an icon, is caught inside this call, so only that one
// reward is left out.
void DuelMainPopup::AddToPopup(const foundation::ClaimRewardModel& reward) {
  engine::Assets& assets = engine::World::Current().assets();
  try {
    if (!_keyRepo) _keyRepo = assets.Load<foundation::RewardPopupAssetKeyRepo>("RewardPopupAssetKeyRepo");
    auto key = _keyRepo->RewardKeyCollection.find(reward.Type);
    if (key == _keyRepo->RewardKeyCollection.end())
      throw std::out_of_range("no icon for the reward type " + std::to_string(static_cast<int>(reward.Type)));
    std::shared_ptr<engine::Sprite> icon = assets.Load<engine::Sprite>(key->second);
    engine::RectTransform* parent = rewardPopUpParent.Get();
    // Without a configured parent the item is placed under the popup itself.
    engine::GameObject* item =
        engine::Instantiate(rewardItemTemplate, parent ? &parent->gameObject() : &gameObject());
    if (DuelReward* shown = item->GetComponent<DuelReward>()) shown->ShowRewardInPopUp(icon, reward.value);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("A reward of the duel's chest cannot be shown: ") + e.what());
  }
}

engine::Task<> DuelMainPopup::CalculatePlayerProgreesInBar() {
  // The points go into the configuration first because both the text and the bar read them from
  // there.
  _duelEventConfig->playerScore = DuelLogic::StoredPlayerScore();
  co_await UpdateCompetitionData(DuelLogic::BotScore(*_duelEventConfig));
}

engine::Task<> DuelMainPopup::Setup() {
  LoadAndApplyPlayerProfile();
  OpponentFinderTabHandler* finder = FinderTabHandler.Get();
  // Two ways lead into a duel: the search tab reports one started in this popup, or the
  // participation key shows one that was already running.
  if ((finder && finder->IsDuelStarted()) || IsEventRunning()) {
    // The tab may be destroyed during the waits below, so it is held by reference and looked up
    // again after them. A vanished tab also ends the wait, which would otherwise never finish.
    engine::Ref<OpponentFinderTabHandler> tab(finder);
    engine::Task<> searched =
        foundation::AsyncUtils::WaitUntil([tab] { return !tab.Get() || tab.Get()->IsFree(); });
    co_await std::move(searched);
    co_await BotSetup();
    if (OpponentFinderTabHandler* found = tab.Get()) {
      SetActive(found->PlayGame, true);
      SetActive(found->OpponentFighter, true);
      // An opponent exists by now, so the button to find one gives way to the play button.
      if (engine::Button* find = found->FindOpponentButton.Get()) find->gameObject().SetActive(false);
    }
    ShowSandWatch();
    LoadAndApplyBotProfile();
    ShowEventData();
  } else {
    // With no duel, both sides start from 0, whatever the configuration held before.
    _duelEventConfig->playerScore = 0;
    co_await UpdateCompetitionData(0);
  }
}

// Waits until the search tab is free before touching the scores. The player's points are read
// after that wait, while the bot's score is the value the caller passed in before it.
engine::Task<> DuelMainPopup::UpdateCompetitionData(int botScoreValue) {
  engine::Ref<OpponentFinderTabHandler> tab(FinderTabHandler);
  engine::Task<> searched =
      foundation::AsyncUtils::WaitUntil([tab] { return !tab.Get() || tab.Get()->IsFree(); });
  co_await std::move(searched);
  if (engine::Text* text = playerScore.Get()) text->text = Persian(_duelEventConfig->playerScore);
  if (engine::Text* text = botScore.Get()) text->text = Persian(botScoreValue);
  SetBar(botScoreValue);
}

void DuelMainPopup::SetBar(int botScoreValue) {
  if (DuelBarUI* bar = duelBarUI.Get()) bar->UpdateBar(botScoreValue, _duelEventConfig->playerScore);
}

// Attaches this popup to the bot's progress and hands the bot to the service again under its
// present identity. Without a programme there is nothing to follow, and the scores are left alone.
engine::Task<> DuelMainPopup::BotSetup() {
  BotManager& bots = *LiveOpsServices::BotManager();
  std::optional<ProfileData> identity = bots.GetBotProfileData(_duelEventConfig->botID);
  std::shared_ptr<BotPerformanceConfig> programme = DuelLogic::SelectedBot(*_duelEventConfig);
  if (!programme) co_return;
  const int score = DuelLogic::BotScore(*_duelEventConfig);
  // The cycles are taken by reference because the handlers must sit on the programme that is
  // passed to StartTrackBot, not on copies. They are bound before that call so that progress
  // raised during it already has a receiver, and each reads the bot's score afresh when it fires.
  for (CycleData& cycle : programme->cycleDatas)
    cycle.OnProgressed.Bind(
        this, [this] { engine::Spawn(this, UpdateCompetitionData(DuelLogic::BotScore(*_duelEventConfig))); });
  bots.StartTrackBot(_duelEventConfig->botID, identity, programme, BotManager::kNeverEnds);
  co_await UpdateCompetitionData(score);
}

void DuelMainPopup::CreateBot() {
  DuelLogic::StartDuel(*_duelEventConfig);
}

void DuelMainPopup::ShowEventData() {
  const std::string& timerId = _duelEventConfig->participantTimerId;
  foundation::TimerManager& timers = *FoundationServices::TimerManager();
  // This runs both for a duel found at opening and for one just started, so a timer left under the
  // same id, with its older callback, is removed first.
  timers.RemoveTimer(timerId);
  // A finish already passed runs at once: a duel that ended while the popup was closed shows its
  // result now.
  engine::Ref<DuelMainPopup> self(this);
  timers.SetTimer(timerId, DuelLogic::FinishTime(*_duelEventConfig), [self] {
    // OnDestroy does not remove the timer, so it can fire after the popup is gone; the reference
    // then gives null and nothing happens.
    if (DuelMainPopup* popup = self.Get()) popup->ShowResultPopup();
  });
  if (foundation::PersianDigitalTimerView* timer = timerView.Get()) timer->UpdateTimer(timerId);
}

void DuelMainPopup::Notif() {
  // Only an event that the player starts has a HUD notice to switch off.
  if (!_duelEventConfig->isPlayerStarter) return;
  if (DuelHudButtonHandler* hud = HudButton()) hud->NotifDisable();
}

bool DuelMainPopup::IsEventRunning() const {
  return _duelEventConfig && DuelLogic::IsEventRunning(*_duelEventConfig);
}

void DuelMainPopup::ShowResultPopup() {
  // The participation key guards against a second run: the first one deletes it through
  // FinishDuel, so a late timer call changes nothing.
  if (!IsEventRunning()) return;
  SetActive(Bars, false);
  SetActive(BarBorder, false);
  HideSandWatch();
  bool won = false;
  if (!DuelLogic::FinishDuel(*_duelEventConfig, won)) return;
  UpdateFighterUI(won);
  if (live_ops::ResultTabHandler* result = resultTabHandler.Get()) {
    result->gameObject().SetActive(true);
    // FinishDuel has already cleared the duel: the configuration's points are 0 and its programme
    // is null, so the outcome travels only in `won`. Closing from the result then pays the win
    // rewards through OnClose.
    result->SetupResultPanel(_duelEventConfig);
    result->ShowResult(won, [this] { Close(); });
  }
}

void DuelMainPopup::PlayCoreGame() {
  // Ignores further taps while a level is loading or the popup is on its way out.
  if (IsClosing() || _isLoading) return;
  // The generator is chosen before the level check that follows it. With no level left the tap has
  // no effect and the popup stays open.
  home::CoreGameEntry::UseMainLevelGenerator();
  if (!home::CoreGameEntry::HasLevelLeft()) return;
  if (home::CoreGameEntry::CanPlay()) {
    engine::Spawn(this, TryToLoadCoreGame());
    return;
  }
  // Queued behind this popup, the offer would wait unseen until the player closed it.
  Close();
  FoundationServices::PopupManager()->ShowPopup(home::NeedMoreHeartPopupHandler::PopupKey);
}

engine::Task<> DuelMainPopup::TryToLoadCoreGame() {
  // Set before the wait so that taps during loading are refused. It is cleared only after a failed
  // start, which lets the player try again; after a successful one it stays set.
  _isLoading = true;
  const bool started = co_await home::CoreGameEntry::TryToLoadCoreGame();
  if (!started) _isLoading = false;
}

void DuelMainPopup::LoadAndApplyPlayerProfile() {
  std::shared_ptr<foundation::DataManager> data = FoundationServices::DataManager();
  if (!data) return;
  ShowSprite(playerAvatarImage, data->PlayerAvatarKey());
  ShowSprite(playerFrameImage, data->PlayerAvatarFrameKey());
  if (engine::Text* text = playerName.Get())
    text->text = foundation::RtlUtils::FixRtlPersianText(data->PlayerName());
}

// A bot without a stored identity keeps the pictures and name already shown, but its progress is
// still followed.
void DuelMainPopup::LoadAndApplyBotProfile() {
  if (std::optional<ProfileData> bot =
          LiveOpsServices::BotManager()->GetBotProfileData(_duelEventConfig->botID)) {
    ShowSprite(opponentAvatarImage, bot->AvatarKey);
    ShowSprite(opponentFrameImage, bot->AvatarFrameKey);
    if (engine::Text* text = botName.Get())
      text->text = foundation::RtlUtils::FixRtlPersianText(bot->Nickname);
  }
  // Spawned rather than awaited, because the finder's event handler calls this from a plain
  // function.
  engine::Spawn(this, BotSetup());
}

void DuelMainPopup::ShowSandWatch() {
  SetActive(sandWatchTimer, true);
}

void DuelMainPopup::HideSandWatch() {
  SetActive(sandWatchTimer, false);
}

void DuelMainPopup::SubscribeToFinderEvents() {
  OpponentFinderTabHandler* finder = FinderTabHandler.Get();
  if (!finder) return;
  _onDuelStarted = finder->OnDuelStarted.Subscribe([this] {
    // The bot must be created first: StartDuel stores the finish time that ShowEventData reads.
    // The other way round FinishTime would give 0, the timer would run out at once, and
    // ShowResultPopup would return because no duel was running yet.
    CreateBot();
    ShowEventData();
    Notif();
  });
  _onOpponentFinded = finder->OnOpponentFinded.Subscribe([this] {
    LoadAndApplyBotProfile();
    ShowSandWatch();
  });
}

// Needed before the popup goes away, as both handlers use `this`.
void DuelMainPopup::UnsubscribeFromEvents() {
  _onDuelStarted.Unsubscribe();
  _onOpponentFinded.Unsubscribe();
}

// --- the result's presentation ---

void DuelMainPopup::UpdateFighterUI(bool isPlayerWon) {
  online::SendToGameAnalyticsAndFirebase(isPlayerWon ? "EVE_Duel_Win" : "EVE_Duel_Lose");
  // Without the search tab both fighters are null; the steps below then skip them, and only the
  // event and the caption remain.
  OpponentFinderTabHandler* finder = FinderTabHandler.Get();
  engine::GameObject* player = finder ? finder->PlayerFighter.Get() : nullptr;
  engine::GameObject* opponent = finder ? finder->OpponentFighter.Get() : nullptr;
  if (isPlayerWon) {
    // The winner grows and keeps its colour, since an empty colour means no tint, while the loser
    // shrinks and takes `loseColor`. With the default values the scales are 1.1 and 0.9.
    ApplyFighterState(player, winScale, std::nullopt, true, true);
    ApplyFighterState(opponent, loseScale, loseColor, false, false);
  } else {
    ApplyFighterState(player, loseScale, loseColor, false, true);
    ApplyFighterState(opponent, winScale, std::nullopt, true, false);
  }
  // Stored with their characters in reverse order: "claim the reward" and "continue the game".
  if (engine::Text* caption = PlayButoonText.Get())
    caption->text = foundation::RtlUtils::FixRtlPersianText(isPlayerWon ? "هزیاج تفایرد" : "یزاب همادا");
  if (isPlayerWon)
    DetermineOrder(player, opponent);
  else
    DetermineOrder(opponent, player);
}

void DuelMainPopup::ApplyFighterState(engine::GameObject* fighter, float scale,
                                      std::optional<engine::Color> color, bool isWinner, bool isPlayer) {
  if (!fighter) return;
  AnimateFighterScale(fighter, scale);
  AnimateFighterPosition(fighter, isWinner, isPlayer);
  ApplyFighterColor(fighter, color);
}

// The scale is an absolute target, the same on all three axes, so the fighter's present scale does
// not affect where it ends.
void DuelMainPopup::AnimateFighterScale(engine::GameObject* fighter, float scale) {
  engine::DOScale(&fighter->transform(), engine::Vec3{scale, scale, scale}, animDuration).SetEase(scaleEase);
}

// Only the winner moves, with the sign chosen by side: at an offset of 40 a player at x = -200
// goes to -160 and an opponent at 200 goes to 160. The target is relative to the present position,
// so a second call would move the winner further. The default offset of 0 leaves it in place.
void DuelMainPopup::AnimateFighterPosition(engine::GameObject* fighter, bool isWinner, bool isPlayer) {
  if (!isWinner) return;
  engine::RectTransform& t = fighter->transform();
  engine::DOAnchorPosX(&t, t.anchoredPosition.x + (isPlayer ? positionOffset : -positionOffset), animDuration)
      .SetEase(moveEase);
}

// Tints only an image on the fighter object itself; pictures on its children keep their colour.
void DuelMainPopup::ApplyFighterColor(engine::GameObject* fighter, std::optional<engine::Color> color) {
  if (!color) return;
  if (engine::Image* image = fighter->GetComponent<engine::Image>()) image->color = *color;
}

void DuelMainPopup::DetermineOrder(engine::GameObject* winner, engine::GameObject* loser) {
  if (!winner || !loser) return;
  // A winner at sibling index 1 with the loser at 3 is given index 3; one that already comes after
  // the loser is left where it is.
  if (winner->transform().GetSiblingIndex() < loser->transform().GetSiblingIndex())
    winner->transform().SetSiblingIndex(loser->transform().GetSiblingIndex());
}

}  // namespace live_ops
