/*
 * Runs the win streak popup as three sections, one visible at a time: start, matchmaking and race.
 * The opener passes two flags, Start picks a section from the stored run state, and the buttons
 * lead from start through matchmaking to the race. The race is a chain of callbacks: the racers
 * jump, churn is applied, failed figures fall, and then either the close button is freed or the
 * player falls too and the loss is handed on. The sections keep figures and flags; the run's
 * numbers come from WinStreakRun and WinStreakMainLogic.
 */
#include "live_ops/win_streak/win_streak_popup.h"

#include <string>

#include "foundation/timers/persian_digital_timer_view.h"
#include "foundation/utils/localization_utils.h"
#include "foundation/utils/random.h"
#include "live_ops/events/event_kit.h"
#include "live_ops/win_streak/win_streak_main_logic.h"
#include "live_ops/win_streak/win_streak_run.h"
#include "online/analytics/game_event_sender.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace live_ops {

using engine::Vec2;
using engine::Vec3;

namespace {

std::string Pair(int a, int b, const char* separator) {
  return std::to_string(a) + separator + std::to_string(b);
}

// Draws picture and frame separately, so they mix freely. count bounds the index without regard to
// the lists' lengths; an index past the end yields an empty key and the figure keeps what it had.
void RandomPictures(WinStreakPlayerProfile& profile, const WinStreakEventConfig& config, int count) {
  profile.Setup(config.GetAvatarSprite(foundation::Random::Range(0, count)),
                config.GetAvatarFrameSprite(foundation::Random::Range(0, count)));
}

Vec2 Flat(Vec3 v) {
  return {v.x, v.y};
}

}  // namespace

// --- the popup ---

void WinStreakPopup::ResolveDependencies(bool autoStart, bool keepWinStreak) {
  _autoStart = autoStart;
  _keepWinStreak = keepWinStreak;
}

void WinStreakPopup::Show(engine::Component* section) {
  // The casts give the three sections the one type a braced list needs. A null section hides all
  // three.
  for (engine::Component* each : {static_cast<engine::Component*>(winStreakStartPopup.Get()),
                                  static_cast<engine::Component*>(matchMakingPopup.Get()),
                                  static_cast<engine::Component*>(winStreakMainPopup.Get())})
    if (each) each->gameObject().SetActive(each == section);
}

void WinStreakPopup::Start() {
  BasePopupController::Start();
  _winStreakEventConfig = ActiveEventConfig<WinStreakEventConfig>();
  if (!_winStreakEventConfig) {
    engine::Debug::Log("The win streak is not active: its popup closes");
    Close();
    return;
  }
  // The flags from ResolveDependencies matter in this branch alone, so the opener must set them
  // before Start runs.
  if (WinStreakRun::CheckMenuState() == WinStreakRun::MenuState::Continue) {
    Show(winStreakMainPopup.Get());
    if (auto* main = winStreakMainPopup.Get()) main->Setup(_winStreakEventConfig, _autoStart, _keepWinStreak);
  } else {
    Show(winStreakStartPopup.Get());
    if (auto* start = winStreakStartPopup.Get()) start->Setup(_winStreakEventConfig);
  }
}

void WinStreakPopup::GoToMatchMakingSection() {
  // A tap can still arrive while the popup closes; it must not bring up another section.
  if (IsClosing()) return;
  Show(matchMakingPopup.Get());
  if (auto* section = matchMakingPopup.Get()) section->Setup(_winStreakEventConfig);
}

void WinStreakPopup::GoToMainSection() {
  if (IsClosing()) return;
  // Stored before the main section is set up, since its counters read the run's numbers at once.
  WinStreakRun::SaveInnerStart();
  Show(winStreakMainPopup.Get());
  // Entering from matchmaking counts as a kept streak. If the step is 0, TryToUpdateState still
  // plays no jump.
  if (auto* main = winStreakMainPopup.Get()) main->Setup(_winStreakEventConfig, true, true);
}

void WinStreakPopup::WinEvent() {
  if (_winStreakEventConfig) WinStreakRun::WinEvent(*_winStreakEventConfig, [this] { Close(); });
}

void WinStreakPopup::LoseEvent() {
  WinStreakRun::LoseEvent([this] { Close(); });
}

// --- start section ---

void WinStreakStartPopup::Awake() {
  if (auto* b = startButton.Get())
    b->onClick.AddListener([this] {
      online::SendToGameAnalyticsAndFirebase("EVE_WinStreak_Start");
      if (auto* popup = winStreakPopup.Get()) popup->GoToMatchMakingSection();
    });
  // Works on a copy, so the background button gets the same listener without joining the member
  // list.
  std::vector<engine::Ref<engine::Button>> all = closeButtons;
  all.push_back(backGroundCloseButton);
  for (const engine::Ref<engine::Button>& ref : all)
    if (auto* b = ref.Get()) b->onClick.AddListener([this] { ClosePanel(); });
}

void WinStreakStartPopup::ClosePanel() {
  WinStreakPopup* popup = winStreakPopup.Get();
  // Tested before the event is sent, so that repeated taps report one close.
  if (!popup || popup->IsClosing()) return;
  online::SendToGameAnalyticsAndFirebase("EVE_WinStreak_Panel_Close");
  popup->Close();
}

void WinStreakStartPopup::Setup(std::shared_ptr<WinStreakEventConfig> config) {
  _winStreakEventConfig = std::move(config);
  if (auto* text = maxEventWin.Get())
    text->text = foundation::LocalizationUtils::ToPersianNumbers(
        Pair(WinStreakRun::WonRuns(), _winStreakEventConfig->maxWinCount, " / "));
  if (auto* timer = startTimerView.Get()) timer->UpdateTimer(_winStreakEventConfig->eventId);
}

// --- matchmaking section ---

void WinStreakMatchMakingPopup::Awake() {
  if (auto* b = continueButton.Get()) {
    b->onClick.AddListener([this] { Continue(); });
    b->gameObject().SetActive(false);
  }
}

void WinStreakMatchMakingPopup::Continue() {
  if (auto* popup = winStreakPopup.Get()) popup->GoToMainSection();
}

void WinStreakMatchMakingPopup::Setup(std::shared_ptr<WinStreakEventConfig> config) {
  _winStreakEventConfig = std::move(config);
  // Hidden again on each setup, so that the button left from an earlier search can't skip this
  // one.
  if (auto* b = continueButton.Get()) b->gameObject().SetActive(false);
  // Emptied first, or a second setup would animate the same figures twice.
  allPlayers.clear();
  if (auto* player = playerProfile.Get()) {
    player->SetupAsPlayer();
    // Added ahead of the others, so the player's own figure pops up first.
    allPlayers.emplace_back(&player->gameObject());
  }
  for (const engine::Ref<WinStreakPlayerProfile>& ref : botProfiles)
    if (auto* bot = ref.Get()) {
      RandomPictures(*bot, *_winStreakEventConfig, 10);
      allPlayers.emplace_back(&bot->gameObject());
    }
  // The count to 100 is for show and has no tie to the number of figures.
  FindUserByAnimation(0, 100, allPlayers);
}

// Plays a linear count beside figures that pop up in turn. With d for scaleDuration and 5 figures,
// figure i (from 0) starts at i*d, grows until (i+1)*d and settles at 0.35 by (i+2)*d, so each
// grows while the one before it settles. The count takes 5d; the last figure settles at 6d, and
// then the continue button appears.
void WinStreakMatchMakingPopup::FindUserByAnimation(
    int current, int target, const std::vector<engine::Ref<engine::GameObject>>& profiles) {
  const float n = static_cast<float>(profiles.size());
  auto show = [this, target](int value) {
    if (auto* text = userCounter.Get())
      text->text = foundation::LocalizationUtils::ToPersianNumbers(Pair(value, target, "/"));
  };
  // Comes before show(current): killing a running count writes its target, which would otherwise
  // overwrite the new start value.
  _counter.Kill();
  // Shared with the tween's lambdas, which go on running after this method returns.
  auto value = std::make_shared<int>(current);
  show(current);
  _counter = engine::DOTween::To([value] { return *value; }, [value](int v) { *value = v; }, target,
                                 scaleDuration * n);
  _counter.SetTarget(&gameObject())
      .SetEase(engine::Ease::Linear)
      .OnUpdate([value, show] { show(*value); })
      .OnKill([target, show] { show(target); });
  engine::Sequence sequence = engine::DOTween::Sequence();
  float at = 0;
  for (const engine::Ref<engine::GameObject>& ref : profiles) {
    engine::GameObject* figure = ref.Get();
    if (!figure) continue;
    figure->SetActive(true);
    // Set right away, because the tweens start later and the figure would stand at full size until
    // its turn.
    figure->transform().localScale = {0, 0, 0};
    engine::RectTransform* t = &figure->transform();
    sequence.Insert(at, engine::DOScale(t, scaleUp, scaleDuration).SetEase(engine::Ease::OutBack));
    sequence.Insert(at + scaleDuration,
                    engine::DOScale(t, 0.35f, scaleDuration).SetEase(engine::Ease::OutQuad));
    at += scaleDuration;
  }
  sequence.AppendInterval(0);
  sequence.SetTarget(&gameObject()).OnComplete([this] {
    // Killing the count writes the final number, so it is complete before the player can go on.
    _counter.Kill();
    if (auto* b = continueButton.Get()) b->gameObject().SetActive(true);
  });
}

// --- main section ---

void WinStreakMainPopup::Awake() {
  // Without bot figures _prepared stays false, and TryToUpdateState leaves the race alone.
  if (botProfiles.empty()) return;
  if (auto* b = closeButton.Get())
    b->onClick.AddListener([this] {
      if (auto* popup = winStreakPopup.Get()) popup->Close();
    });
  _aheadProfiles = botProfiles;
  // The player goes last and so also jumps last.
  _aheadProfiles.push_back(playerProfile);
  const Vec2 origin = startPoint.Get() ? startPoint.Get()->localPosition() : Vec2{};
  for (const engine::Ref<WinStreakPlayerProfile>& ref : _aheadProfiles) {
    // A missing figure is given the origin and thus offset 0, so that _initialOffsets keeps the
    // same indexes as _aheadProfiles.
    const Vec2 p = ref.Get() ? ref.Get()->transform().localPosition() : origin;
    // Taken from the laid-out positions before anything moves. With the start at (100, 50), a
    // racer at (130, 40) gets (30, -10), and a step position of (400, 200) puts it at (430, 190).
    _initialOffsets.push_back({p.x - origin.x, p.y - origin.y, 0});
  }
  _prepared = true;
}

void WinStreakMainPopup::RefreshCounters() {
  if (auto* text = playerCounter.Get())
    text->text = Pair(WinStreakRun::RemainingUsers(), _winStreakEventConfig->botCount, "/");
  if (auto* text = stepCounter.Get())
    text->text = Pair(WinStreakMainLogic::StepCount(), _winStreakEventConfig->maxSteps, "/");
}

// Turned off for the jump and back on after the first fallen figure of a kept streak, or after the
// player's own fall.
void WinStreakMainPopup::SetCloseUsable(bool usable) {
  if (auto* b = closeButton.Get()) b->interactable = usable;
}

void WinStreakMainPopup::Setup(std::shared_ptr<WinStreakEventConfig> config, bool autoStart,
                               bool keepWinStreak) {
  _winStreakEventConfig = std::move(config);
  _autoStart = autoStart;
  _keepWinStreak = keepWinStreak;
  if (auto* timer = startTimerView.Get()) timer->UpdateTimer(_winStreakEventConfig->eventId);
  // Before a jump this shows the players left so far; HandleUserChurn writes the counters again
  // after the landing.
  RefreshCounters();
  for (const engine::Ref<WinStreakPlayerProfile>& ref : botProfiles)
    if (auto* bot = ref.Get()) RandomPictures(*bot, *_winStreakEventConfig, 12);
  if (auto* player = playerProfile.Get()) player->SetupAsPlayer();
  // Last, because it reads the flags stored above and may start the jump.
  TryToUpdateState();
}

void WinStreakMainPopup::PlaceRacers(Vec3 position) {
  for (size_t i = 0; i < _aheadProfiles.size(); ++i)
    if (auto* racer = _aheadProfiles[i].Get())
      racer->transform().SetLocalPosition(Flat(position + _initialOffsets[i]));
}

// Puts the racers where the current step begins, then either lets them jump or moves them straight
// to its end. A step count with no entry in the config leaves them as they are.
void WinStreakMainPopup::TryToUpdateState() {
  std::shared_ptr<WinStreakMainLogic> logic = WinStreakMainLogic::Slot();
  WinStreakStepData step;
  if (!_prepared || !logic || !logic->IsStateExist(step)) return;
  PlaceRacers(step.CurrentPosition);
  if (_autoStart && step.Step != 0) {
    // Leaving during the jump would cut off the callbacks that apply the churn and the win or
    // loss.
    SetCloseUsable(false);
    JumpProfiles(step);
  } else {
    PlaceRacers(step.NextPosition);
  }
}

// Expects the racers at the step's current position, since each target is the racer's own place
// plus the difference. From (0, 0) to (0, 150), a racer at (30, -10) lands at (30, 140), so the
// formation holds.
void WinStreakMainPopup::JumpProfiles(const WinStreakStepData& step) {
  const Vec3 delta = step.NextPosition - step.CurrentPosition;
  engine::Sequence sequence = engine::DOTween::Sequence();
  float at = 0;
  for (const engine::Ref<WinStreakPlayerProfile>& ref : _aheadProfiles) {
    if (auto* racer = ref.Get()) {
      const Vec2 p = racer->transform().localPosition();
      sequence.Insert(
          at, engine::DOLocalJump(&racer->transform(), {p.x + delta.x, p.y + delta.y}, jumpPower, 1, duration)
                  .SetEase(engine::Ease::OutQuad));
    }
    // Outside the test, so a missing figure still takes up its turn: racer i starts at i *
    // duration.
    at += duration;
  }
  // step is copied into the callback, because the caller's local is gone by the time the jumps
  // end.
  sequence.SetTarget(&gameObject()).OnComplete([this, step] {
    HandleUserChurn(step);
    std::shared_ptr<WinStreakMainLogic> logic = WinStreakMainLogic::Slot();
    // Reaching the last step wins only with the streak intact, as a lost level raises the step
    // number too.
    if (_keepWinStreak && logic && logic->CheckWin(step.Step))
      if (auto* popup = winStreakPopup.Get()) popup->WinEvent();
  });
}

// The run's numbers change first, so that the counters refreshed at the end show the players left
// after the drop.
void WinStreakMainPopup::HandleUserChurn(const WinStreakStepData& step) {
  WinStreakRun::HandleUserChurn(step);
  RemoveFailedPlayers(step.NextPosition);
  RefreshCounters();
}

// Uses its own set of figures to stand for the players who dropped out; how many fall depends on
// that list and not on the churn. They start at the step's end position, one every duration, and
// the racers ahead stay in place.
void WinStreakMainPopup::RemoveFailedPlayers(Vec3 position) {
  engine::Sequence sequence = engine::DOTween::Sequence();
  float at = 0;
  const Vec2 place = Flat(position);
  for (const engine::Ref<WinStreakPlayerProfile>& ref : failedProfiles) {
    WinStreakPlayerProfile* figure = ref.Get();
    if (!figure) continue;
    RandomPictures(*figure, *_winStreakEventConfig, 12);
    figure->transform().SetLocalPosition(place);
    figure->gameObject().SetActive(true);
    engine::Ref<engine::GameObject> object(&figure->gameObject());
    sequence.Insert(
        at, engine::DOLocalJump(&figure->transform(), place + kFallOffset, jumpPower, 1, kFallDuration)
                .SetEase(engine::Ease::OutQuad)
                .OnComplete([this, object] {
                  // Hidden again, so the next drop can reuse the figure.
                  if (auto* o = object.Get()) o->SetActive(false);
                  OnRemoveUser();
                }));
    at += duration;
  }
  sequence.SetTarget(&gameObject());
}

// Runs once per fallen figure. On a kept streak the first one already frees the close button; on a
// broken one the first starts the player's fall, and _playerRemoved stops the later ones from
// starting it again.
void WinStreakMainPopup::OnRemoveUser() {
  if (_keepWinStreak) {
    SetCloseUsable(true);
  } else if (!_playerRemoved) {
    _playerRemoved = true;
    RemovePlayer();
  }
}

void WinStreakMainPopup::RemovePlayer() {
  WinStreakPlayerProfile* player = playerProfile.Get();
  if (!player) return;
  // The jumps have ended by now, so this is the player's landing place, and the fall starts from
  // there.
  const Vec2 p = player->transform().localPosition();
  engine::Sequence sequence = engine::DOTween::Sequence();
  sequence.AppendInterval(duration);
  sequence.Append(engine::DOLocalJump(&player->transform(), p + kFallOffset, jumpPower, 1, kFallDuration)
                      .SetEase(engine::Ease::OutQuad));
  sequence.SetTarget(&gameObject()).OnComplete([this] {
    // Reported after the fall, so the player sees the figure drop before the loss is handled and
    // the popup closes.
    if (auto* popup = winStreakPopup.Get()) popup->LoseEvent();
    SetCloseUsable(true);
  });
}

}  // namespace live_ops
