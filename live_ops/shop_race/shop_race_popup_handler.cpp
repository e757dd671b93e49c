/*
 * Runs the shop race popup from opening to payout. Start loads the active config and the saved
 * race, then goes straight to the pillars if a race was started today, or wipes the old race and
 * waits for the start button. StartMainSection commits the start, and StartBots makes or resumes
 * the four bots and brings the pillars up to date. Progress reported by freshly made bots
 * refreshes the bars and repeats CheckForFirstPlace, which pays through WinEvent or LoseEvent once
 * the player has reached WinScore. These steps share _raceData, which each refresh saves and reads
 * back from preferences.
 */
#include "live_ops/shop_race/shop_race_popup_handler.h"

#include <exception>
#include <utility>

#include "foundation/clock/time_manager.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/text_popup.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/services/foundation_services.h"
#include "foundation/timers/persian_digital_timer_view.h"
#include "foundation/utils/async_utils.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/number_parsing.h"
#include "foundation/utils/random.h"
#include "foundation/utils/rtl_utils.h"
#include "foundation/utils/time_utils.h"
#include "foundation/utils/token_generation.h"
#include "live_ops/bots/bot_manager.h"
#include "live_ops/bots/bot_profile_generator.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/events/event_activator.h"
#include "live_ops/events/event_button_activator.h"
#include "live_ops/events/event_kit.h"
#include "live_ops/services/live_ops_services.h"
#include "live_ops/shop_race/shop_race_button.h"
#include "live_ops/shop_race/shop_race_token_generator.h"
#include "online/analytics/game_event_sender.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace live_ops {

using foundation::FoundationServices;
using foundation::PrefManager;
using Tokens = ShopRaceTokenGenerator;

namespace {

// Both the stored start day and the check against it come from here, so they are equal exactly as
// long as the day is the same.
int64_t Today() {
  return foundation::TimeUtils::GetStartOfDayEpoch(FoundationServices::TimeManager()->GetEpochTime());
}

void Show(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (engine::GameObject* object = part.Get()) object->SetActive(shown);
}

// A missing target or an empty key leaves the picture as it is, and a key with no asset only logs
// a warning, so it can't stop the popup from opening.
void ShowPicture(const engine::Ref<engine::Image>& image, const std::string& key, bool nativeSize = false) {
  engine::Image* target = image.Get();
  if (!target || key.empty()) return;
  try {
    target->sprite = engine::World::Current().assets().Load<engine::Sprite>(key);
    if (nativeSize && target->sprite)
      target->gameObject().transform().sizeDelta = target->sprite->nativeSize();
  } catch (const engine::AssetNotFound&) {
    engine::Debug::LogWarning("The shop race has no picture " + key);
  }
}

// The bar's tween, which the slider is the target of: a slider is "tweening" while it runs.
engine::Tween TweenSlider(engine::Slider& slider, float to, float seconds) {
  // The tween's callbacks hold a Ref and not the slider itself: a slider destroyed midway reads as
  // 0 and is no longer written to.
  engine::Ref<engine::Slider> ref(&slider);
  engine::Tween tween = engine::DOTween::To([ref] { return ref.Get() ? ref.Get()->value() : 0.f; },
                                            [ref](float v) {
                                              if (engine::Slider* s = ref.Get()) s->SetValueWithoutNotify(v);
                                            },
                                            to, seconds);
  // Kill and IsTweening find the tween by this target. Without it UpdateBot could not cancel a
  // running bar, and the waits on a bar would end at once.
  tween.SetTarget(&slider).SetEase(engine::Ease::Linear);
  return tween;
}

// Points won since the race began: a PlayerScore of 140 with a recorded start of 125 gives 15.
// Without a recorded start the whole score would count, so StartBots has UpdatePlayerStats record
// it before the leader check.
int Progress() {
  return FoundationServices::DataManager()->PlayerScore() -
         PrefManager::LoadInt(Tokens::GetCachedPayerScoreToken(), 0);
}

}  // namespace

int ShopRacePopupHandler::FindLeader(const std::vector<RaceContestant>& contestants) {
  int leader = -1;
  RaceContestant reference;
  for (size_t i = 0; i < contestants.size(); ++i) {
    const RaceContestant& c = contestants[i];
    // Take {10, time 500}, {10, time 300} and {10, time 0}: the first leads by score, the second
    // takes the tie with its earlier time, and the third is passed over because its time is 0. The
    // reference starts at score 0, so a racer needs more than 0 to become the first leader.
    if (c.score > reference.score || (c.time != 0 && c.score == reference.score && c.time < reference.time)) {
      leader = static_cast<int>(i);
      reference = c;
    }
  }
  return leader;
}

void ShopRacePopupHandler::Start() {
  BasePopupController::Start();
  Init();
  // Init leaves _config empty after closing the popup of an inactive event, and everything from
  // here on reads _config.
  if (_config) CheckMenuState();
}

void ShopRacePopupHandler::OnDestroy() {
  if (_config) StopStartTimer();
}

void ShopRacePopupHandler::Init() {
  _config = ActiveEventConfig<RaceEventConfig>();
  if (!_config) {
    engine::Debug::Log("The shop race is not active: its popup closes");
    Close();
    return;
  }
  InitUi();
  SetupCloseButtons();
  const std::string target =
      foundation::LocalizationUtils::ToPersianNumbers(std::to_string(_config->WinScore));
  for (const engine::Ref<engine::Text>& ref : levelNumbers)
    if (engine::Text* text = ref.Get()) text->text = target;
  FetchRaceDataFromPref();
}

void ShopRacePopupHandler::InitUi() {
  if (engine::Text* text = startTitle.Get()) text->text = _config->title;
  if (engine::Text* text = mainTitle.Get()) text->text = _config->title;
  // The chest takes its sprite's native size, while the avatar pictures keep the size laid out for
  // them.
  ShowPicture(mainChest, _config->chestKey, true);
}

void ShopRacePopupHandler::SetupCloseButtons() {
  for (const engine::Ref<engine::Button>& ref : closeButtonsOfMainPopup)
    if (engine::Button* b = ref.Get()) b->onClick.AddListener([this] { Close(); });
  for (const engine::Ref<engine::Button>& ref : closeButtonsOfStartPopup)
    if (engine::Button* b = ref.Get())
      b->onClick.AddListener([this] {
        // Another tap while the popup is closing would send the close event twice.
        if (IsClosing()) return;
        online::SendToGameAnalyticsAndFirebase("EVE_Pillar_Panel_Close_" + std::to_string(_config->WinScore));
        Close();
      });
}

void ShopRacePopupHandler::CheckMenuState() {
  // A missing start day loads as 0, which is never today, so a first opening also goes through the
  // cleanup below.
  if (Today() == PrefManager::LoadLong(Tokens::InnerStartToken(), 0)) {
    StartMainSection();
    return;
  }
  {
    // The race of an earlier day is over, without reward.
    PrefManager::Transaction transaction;
    RemoveAllBots();
    Tokens::ClearAllTokenData();
  }
  _raceData = {};
  ChangeToStartSection();
  SetStartTimer();
  if (engine::Button* b = startButton.Get())
    b->onClick.AddListener([this] {
      // The flag is set before the race starts, so a double tap can't make two sets of bots. It
      // needs no reset: if the server check fails, the popup closes.
      if (_starting || IsClosing()) return;
      _starting = true;
      StartMainSection();
    });
}

void ShopRacePopupHandler::FetchRaceDataFromPref() {
  _raceData = RaceDataModel::FromPrefs();
}

void ShopRacePopupHandler::SaveRaceData() {
  _raceData.ToPrefs();
}

// Finds the bots by the ids in _raceData, so it has to run after FetchRaceDataFromPref and before
// _raceData is emptied.
void ShopRacePopupHandler::RemoveAllBots() {
  std::shared_ptr<BotManager> bots = LiveOpsServices::BotManager();
  for (const RaceBotDataModel& bot : _raceData.botData) bots->RemoveBot(bot.id);
}

void ShopRacePopupHandler::ChangeToStartSection() {
  Show(startSection, true);
  Show(mainSection, false);
}

void ShopRacePopupHandler::SetStartTimer() {
  if (auto* timer = startTimerView.Get()) timer->UpdateTimer(_config->eventId);
}
void ShopRacePopupHandler::StopStartTimer() {
  if (auto* timer = startTimerView.Get()) timer->StopTimer(_config->eventId);
}
void ShopRacePopupHandler::SetMainTimer() {
  if (auto* timer = mainTimerView.Get()) timer->UpdateTimer(_config->eventId);
}
void ShopRacePopupHandler::StopMainTimer() {
  if (auto* timer = mainTimerView.Get()) timer->StopTimer(_config->eventId);
}

// The opener sets OnClose as soon as the popup exists, before its first frame runs this, so the popup
// can close at once.
void ShopRacePopupHandler::StartMainSection() {
  // CheckMenuState comes here for resumed races as well as new ones, so both need the server. The
  // check precedes every save, so a failure leaves no half-started race behind.
  std::shared_ptr<online::NakamaManager> nakama = online::OnlineServices::NakamaManager();
  if (!nakama || !nakama->GetServerHealthSync()) {
    // A message that can't be shown is only logged, so that the popup still closes.
    try {
      if (auto* message = FoundationServices::PopupManager()->ShowPopup<foundation::TextPopup>("TextPopup")) {
        message->ChangeTitle(kNoServerTitle);
        message->ChangeText(kNoServerText);
      }
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("The shop race cannot say that the server is out of reach: ") +
                              e.what());
    }
    Close();
    return;
  }
  {
    // The start, the bots and the start score land together.
    PrefManager::Transaction transaction;
    StopStartTimer();
    SaveInnerStart();
    ChangeToMainSection();
    SetMainTimer();
    // Comes last, when the start day, the bots and the start score have been written, so the
    // home-screen button doesn't refresh from a half-started race.
    UpdateButtonState();
  }
}

void ShopRacePopupHandler::SaveInnerStart() {
  PrefManager::SaveLong(Tokens::InnerStartToken(), Today());
  PrefManager::SaveBool(foundation::TokenGeneration::GenerateUserStartEventToken(_config->eventId), true);
}

void ShopRacePopupHandler::ChangeToMainSection() {
  online::SendToGameAnalyticsAndFirebase("EVE_Pillar_Start_" + std::to_string(_config->WinScore));
  StartBots();
  Show(startSection, false);
  Show(mainSection, true);
}

void ShopRacePopupHandler::UpdateButtonState() {
  if (engine::GameObject* button = ActiveEventButton(typeid(RaceEventConfig)))
    if (auto* race = button->GetComponent<ShopRaceButton>()) race->UpdateState();
}

void ShopRacePopupHandler::StartBots() {
  // The flag tells a reopened popup from a new race. If it is set, the saved bots go on with their
  // slots and scores; if not, four new ones are drawn and saved. ClearAllTokenData deletes it,
  // which is what gives the next race new bots.
  if (PrefManager::LoadBool(Tokens::InnerStartGenerationToken(), false)) {
    FetchRaceDataFromPref();
    ReActivateBots();
  } else {
    _raceData = GenerateBots();
    SaveRaceData();
    PrefManager::SaveBool(Tokens::InnerStartGenerationToken(), true);
  }
  InitPlayerData();
  for (int slot = 0; slot < 4; ++slot) InitBot(slot);
  // The order matters: this records the start score that Progress subtracts, and UpdateBotsStats
  // brings the bot scores up to date. CheckForFirstPlace reads both.
  UpdatePlayerStats();
  UpdateBotsStats();
  engine::Spawn(this, CheckForFirstPlace());
}

void ShopRacePopupHandler::ReActivateBots() {
  std::shared_ptr<BotManager> bots = LiveOpsServices::BotManager();
  // Each bot is tracked again under its old id and profile, so a racer keeps its name and picture
  // between openings.
  for (const RaceBotDataModel& bot : _raceData.botData)
    bots->StartTrackBot(bot.id, bots->GetBotProfileData(bot.id), bot.PerformanceConfig,
                        BotManager::kNeverEnds);
}

RaceDataModel ShopRacePopupHandler::GenerateBots() {
  std::vector<ProfileData> identities =
      LiveOpsServices::BotProfileGenerator()->GenerateRandomIdentityWithUnnameDatas(4, kUnnamedRate);
  RaceDataModel race;
  // BotPerformances() has to give four entries: the shuffle below indexes 0 to 3, and the tracking
  // loop takes one of the four identities for each bot.
  for (const BotIdPerformancePairedData* paired : _config->BotPerformances())
    race.botData.push_back({paired->PerformanceConfig, paired->Id, 0, 0, 0});
  // Shuffles in place, each step filling slot i from the entries not yet placed. With A, B, C, D,
  // a draw of 2 at i = 0 gives C, B, A, D, and C gets pos 0. Later steps touch higher indexes
  // only, so a pos once given stays right.
  for (int i = 0; i < 4; ++i) {
    std::swap(race.botData[static_cast<size_t>(i)],
              race.botData[static_cast<size_t>(foundation::Random::Range(i, 4))]);
    race.botData[static_cast<size_t>(i)].pos = i;
  }
  std::shared_ptr<BotManager> bots = LiveOpsServices::BotManager();
  for (size_t i = 0; i < race.botData.size(); ++i)
    bots->StartTrackBot(race.botData[i].id, identities[i], race.botData[i].PerformanceConfig,
                        BotManager::kNeverEnds);
  // Bound after the bots exist: steps caught up inside StartTrackBot come before this race's record and
  // start score do, and the refresh that follows the start shows them. The handle keeps a step after
  // this popup has gone from reaching it.
  for (const RaceBotDataModel& bot : race.botData)
    if (bot.PerformanceConfig)
      bot.PerformanceConfig->BindOnProgressed(engine::Ref<engine::Object>(this), [this] {
        // The scores are refreshed first because the leader check compares the bot.score values
        // stored here.
        UpdateBotsStats();
        engine::Spawn(this, CheckForFirstPlace());
      });
  return race;
}

// The pointer leads into _raceData.botData and is good only until _raceData is next assigned,
// which is why UpdateBot asks again after its wait. A slot without a bot gives null.
RaceBotDataModel* ShopRacePopupHandler::BotInSlot(int slot) {
  for (RaceBotDataModel& bot : _raceData.botData)
    if (bot.pos == slot) return &bot;
  return nullptr;
}

void ShopRacePopupHandler::InitPlayerData() {
  std::shared_ptr<foundation::DataManager> data = FoundationServices::DataManager();
  if (engine::Text* text = playerPillar.name.Get()) text->text = kPlayerName;
  ShowPicture(playerPillar.avatarImage, data->PlayerAvatarKey());
  ShowPicture(playerPillar.avatarFrameImage, data->PlayerAvatarFrameKey());
}

void ShopRacePopupHandler::InitBot(int slot) {
  RaceBotDataModel* bot = BotInSlot(slot);
  if (!bot) return;
  std::optional<ProfileData> identity = LiveOpsServices::BotManager()->GetBotProfileData(bot->id);
  if (!identity) return;
  ShopRacePillar& pillar = botPillars[static_cast<size_t>(slot)];
  ShowPicture(pillar.avatarImage, identity->AvatarKey);
  ShowPicture(pillar.avatarFrameImage, identity->AvatarFrameKey);
  if (engine::Text* text = pillar.name.Get())
    text->text = foundation::RtlUtils::FixRtlPersianText(identity->Nickname);
}

void ShopRacePopupHandler::UpdatePlayerStats() {
  const int score = FoundationServices::DataManager()->PlayerScore();
  const int start = PrefManager::LoadInt(Tokens::GetCachedPayerScoreToken(), 0);
  const int shown = PrefManager::LoadInt(Tokens::GetLastPayerScorePopupProgressToken(), 0);
  const int winScore = _config->WinScore;
  // A start of 0 or less means that none is recorded yet: the current score becomes the baseline,
  // and there is no progress to draw.
  if (start <= 0) {
    PrefManager::SaveInt(Tokens::GetCachedPayerScoreToken(), score);
    return;
  }
  engine::Slider* slider = playerPillar.slider.Get();
  const int progress = score - start;
  const float to = static_cast<float>(progress) / static_cast<float>(winScore);
  // Copies the head's reference, because a tween may call this long after the method has returned.
  auto showHead = [head = playerPillar.pilarHead] { Show(head, true); };
  // shown is the progress this popup last displayed. When nothing was won since, the bar is put in
  // place by a tween of zero length.
  if (score == start + shown) {
    if (progress >= winScore) showHead();
    if (slider) {
      engine::Tween tween = TweenSlider(*slider, to, 0);
      if (progress >= winScore) tween.OnComplete(showHead);
    }
  } else if (score > start + shown) {
    if (slider) {
      // The bar runs from the progress last seen to the present one. With start 100, shown 3,
      // score 108 and WinScore 10 it goes from 0.3 to 0.8, and 8 is stored as the new shown value.
      slider->SetValueWithoutNotify(static_cast<float>(shown) / static_cast<float>(winScore));
      engine::Tween tween = TweenSlider(*slider, to, kBarSeconds);
      if (progress >= winScore) tween.OnComplete(showHead);
    }
    // Saved when the tween starts and not when it ends, so closing the popup midway doesn't replay
    // the same points at the next opening.
    PrefManager::SaveInt(Tokens::GetLastPayerScorePopupProgressToken(), progress);
  }
}

void ShopRacePopupHandler::UpdateBotsStats() {
  std::shared_ptr<BotManager> bots = LiveOpsServices::BotManager();
  const int winScore = _config->WinScore;
  for (RaceBotDataModel& bot : _raceData.botData) {
    std::shared_ptr<BotScoreRecordModel> record = bots->GetBotScoreRecord(bot.id);
    // Without a record the last saved score stands, so the bar doesn't fall back to 0.
    int score = record ? record->Score : bot.score;
    // The cap goes into the record as well as the local score, so later refreshes start from it:
    // with WinScore 10, a bot at 13 becomes 10 and its bar ends exactly full.
    if (record && score > winScore) {
      record->Score = winScore;
      score = winScore;
    }
    // Keeps the previous score as the starting point of UpdateBot's animation: a saved 3 and a
    // record of 5 become lastScore 3 and score 5.
    bot.lastScore = bot.score;
    bot.score = score;
  }
  SaveRaceData();
  // Reading back replaces the whole of _raceData, so a bot pointer taken before this line must not
  // be used after it.
  FetchRaceDataFromPref();
  for (int slot = 0; slot < 4; ++slot) {
    // Caught for each slot, so that a failure on one pillar leaves the others updating.
    try {
      engine::Spawn(this, UpdateBot(slot));
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(std::string("A racer's bar was not updated: ") + e.what());
    }
  }
}

engine::Task<> ShopRacePopupHandler::UpdateBot(int slot) {
  RaceBotDataModel* bot = BotInSlot(slot);
  ShopRacePillar& pillar = botPillars[static_cast<size_t>(slot)];
  engine::Slider* slider = pillar.slider.Get();
  if (!bot || !slider) co_return;
  const float winScore = static_cast<float>(_config->WinScore);
  auto showHead = [head = pillar.pilarHead] { Show(head, true); };
  if (bot->lastScore < bot->score) {
    // A tween still running from an earlier step is dropped first, or two would drive the same
    // slider. The new one starts at the old score: 3 to 5 with WinScore 10 runs from 0.3 to 0.5.
    engine::DOTween::Kill(slider);
    slider->SetValueWithoutNotify(static_cast<float>(bot->lastScore) / winScore);
    engine::Tween tween = TweenSlider(*slider, static_cast<float>(bot->score) / winScore, kBarSeconds);
    // Marks the step as shown, so that reading the saved race again doesn't animate it a second
    // time.
    bot->lastScore = bot->score;
    SaveRaceData();
    if (bot->lastScore >= _config->WinScore) tween.OnComplete(showHead);
  } else if (bot->lastScore == bot->score) {
    // There are no new points, but an earlier call may still be animating this bar. The wait lets
    // it finish before the value is set outright, and it also ends if the slider is destroyed.
    engine::Ref<engine::Slider> ref(slider);
    co_await foundation::AsyncUtils::WaitUntil(
        [ref] { return !ref.Get() || !engine::DOTween::IsTweening(ref); });
    // The record may have been read again meanwhile.
    bot = BotInSlot(slot);
    slider = ref.Get();
    if (!bot || !slider) co_return;
    slider->SetValueWithoutNotify(static_cast<float>(bot->lastScore) / winScore);
    SaveRaceData();
    if (bot->lastScore >= _config->WinScore) showHead();
  } else if (bot->lastScore >= _config->WinScore) {
    showHead();
  }
}

engine::Task<> ShopRacePopupHandler::CheckForFirstPlace() {
  if (_decided) co_return;
  // Progress and leader are taken before the waits, so the verdict follows the standing at the
  // moment this check began.
  const int progress = Progress();
  // The player is at index 0 and the bots follow in botData order, so leader 0 is the player and
  // leader n is botData[n - 1]. SetTopPlayerMedal and the verdict below rely on this.
  std::vector<RaceContestant> contestants{
      {progress, PrefManager::LoadLong(Tokens::GetPlayerLastProgressTimeToken(), 0)}};
  std::shared_ptr<BotManager> bots = LiveOpsServices::BotManager();
  for (const RaceBotDataModel& bot : _raceData.botData) {
    // A missing record or an unreadable time counts as 0, which can't take the lead in a tie.
    std::shared_ptr<BotScoreRecordModel> record = bots->GetBotScoreRecord(bot.id);
    contestants.push_back(
        {bot.score, record ? foundation::TryParseInt64(record->lastChangeTime).value_or(0) : 0});
  }
  const int leader = FindLeader(contestants);
  SetTopPlayerMedal(leader);
  std::string leaderName;
  if (leader > 0)
    if (std::optional<ProfileData> identity =
            bots->GetBotProfileData(_raceData.botData[static_cast<size_t>(leader - 1)].id))
      leaderName = identity->Nickname;
  engine::Ref<engine::Slider> player = playerPillar.slider;
  // Lets the player's bar finish filling, and the pause then leaves the result in view before the
  // popup closes.
  co_await foundation::AsyncUtils::WaitUntil(
      [player] { return !player.Get() || !engine::DOTween::IsTweening(player); });
  co_await foundation::AsyncUtils::WaitForSecondsAsync(kDecisionPause);
  // A popup on its way out decides nothing: the next opening does.
  if (progress < _config->WinScore || _decided || IsClosing()) co_return;
  // Set before the payout, with no wait since the test above, so other checks still waiting stop
  // at that test and the race is paid once.
  _decided = true;
  const std::string w = std::to_string(_config->WinScore);
  if (leader == 0) {
    WinEvent();
    online::SendToGameAnalyticsAndFirebase("EVE_Pillar_Win_" + w);
  } else {
    LoseEvent(leaderName);
    online::SendToGameAnalyticsAndFirebase("EVE_Pillar_Finish_" + w);
  }
}

void ShopRacePopupHandler::SetTopPlayerMedal(int leader) {
  SetAllMedalsOff();
  if (leader == 0) Show(playerPillar.medal, true);
  if (leader > 0 && static_cast<size_t>(leader) <= _raceData.botData.size()) {
    // Pillars go by pos and not by racer index: leader 3 is botData[2], and if that bot's pos is
    // 0, the medal appears on pillar 0.
    const int slot = _raceData.botData[static_cast<size_t>(leader - 1)].pos;
    if (slot >= 0 && slot < 4) Show(botPillars[static_cast<size_t>(slot)].medal, true);
  }
}

void ShopRacePopupHandler::SetAllMedalsOff() {
  if (!playerPillar.medal.Get()) return;
  Show(playerPillar.medal, false);
  for (const ShopRacePillar& pillar : botPillars) Show(pillar.medal, false);
}

namespace {

// Closes the race with its reward: the popup first, so the reward follows it in the queue; then the
// reward and the cleared race in one commit. A reward that cannot be paid clears nothing, so the next
// opening decides the race again.
bool PayAndClear(ShopRacePopupHandler& popup, const std::vector<foundation::ClaimRewardModel>& rewards,
                 const std::function<void()>& clearRace) {
  popup.Close();
  std::shared_ptr<LiveOpsSubContainer> liveOps = ActiveLiveOps();
  if (liveOps && liveOps->EventButtonActivator)
    liveOps->EventButtonActivator->RemoveButton(typeid(RaceEventConfig));
  bool paid = false;
  {
    PrefManager::Transaction transaction;
    foundation::ClaimRewardPopup* reward = ClaimEventReward(rewards);
    paid = reward && reward->Granted();
    if (paid)
      clearRace();
    else
      engine::Debug::LogError("The shop race's reward was not paid; the race stays for the next opening");
  }
  // Not awaited: it rebuilds the button when the event goes on.
  if (liveOps && liveOps->EventActivator) engine::Spawn(liveOps->EventActivator->CheckForEventsActivation());
  return paid;
}

}  // namespace

// Unlike a loss, a paid win also ends the event. The lambda shares ownership of the config, which
// therefore lives until EndEvent has used it.
void ShopRacePopupHandler::WinEvent() {
  std::shared_ptr<RaceEventConfig> config = _config;
  PayAndClear(*this, config->winReward, [this, config] {
    RemoveAllBots();
    Tokens::ClearAllTokenData();
    if (std::shared_ptr<LiveOpsSubContainer> liveOps = ActiveLiveOps())
      liveOps->EventActivator->EndEvent(*config);
  });
}

// The event goes on: the activation check brings the button back in its waiting look, and a new race
// may start the same day.
void ShopRacePopupHandler::LoseEvent(const std::string&) {
  PayAndClear(*this, _config->loseReward, [this] {
    RemoveAllBots();
    Tokens::ClearAllTokenData();
  });
}

}  // namespace live_ops
