/*
 * Plays dialogue scenarios step by step in a popup. PlayScenario opens the popup, copies the
 * steps, spawns the first and then waits for _isPlayingScenario to fall; taps, auto-skips and the
 * finish button drive the rest. _scenarioCurrentStepNumber stays on the running step and moves on
 * when it completes, and _isPlayingStepScenario tells a tap whether to complete that step or play
 * the next. Each advance renews the cancellation source, which stops what the previous step still
 * has running. StopScenario resets this state and closes the popup.
 */
#include "home/scenario/game_scenario_manager.h"

#include <stdexcept>
#include <string_view>

#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_manager.h"
#include "home/scenario/game_scenario_player.h"
#include "online/analytics/analytics_wrapper.h"
#include "online/analytics/fire_base_analytics_service.h"
#include "online/analytics/game_analytics_service.h"
#include "online/services/online_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/task_combinators.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace home {
namespace {

using engine::CancellationToken;
using StepType = GameScenarioStepConfig::GameScenarioStepType;

// The length in bytes of the UTF-8 sequence that starts with `lead`: the typing shows whole letters.
size_t Utf8Length(unsigned char lead) {
  // The shifts compare the leading bits: 0xD8 >> 5 is 6, so two bytes; 0xE2 >> 4 is 0xE, so three.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A stray continuation byte counts as one, so the typing loop moves forward on malformed text
  // too.
  return 1;
}

// A cancelled wait is the end of the step, not an error.
engine::Task<bool> Wait(float seconds, CancellationToken token) {
  try {
    co_await engine::Delay(seconds, token);
  } catch (const engine::OperationCanceled&) {
    co_return false;
  }
  co_return true;
}

// May be null; the callers test for it, and a scenario then plays without sound.
foundation::SoundManager* Sounds() {
  return foundation::FoundationServices::SoundManager().get();
}

engine::Task<> PlaySfx(foundation::SoundType type) {
  if (foundation::SoundManager* sounds = Sounds()) co_await sounds->PlaySfx(type);
}

}  // namespace

// The flag is raised last: if the first load throws, the next PlayScenario tries again.
void GameScenarioManager::Init() {
  auto& assets = engine::World::Current().assets();
  _characterRepo = assets.Load<CharacterRepo>("CharacterRepo");
  _repo = assets.Load<GameScenarioRepo>("ScenarioRepo");
  _backgroundRepo = assets.Load<BackgroundRepo>("BackgroundRepo");
  _isInitialized = true;
}

GameScenarioPlayer* GameScenarioManager::Player() const {
  return _scenarioPlayer.Get();
}

// Cancels before replacing, so two steps do not animate the same popup. A running step holds its
// own shared pointer to its source, which therefore outlives the replacement here.
std::shared_ptr<engine::CancellationTokenSource> GameScenarioManager::RenewSource() {
  if (_playingStepCancellationTokenSource) _playingStepCancellationTokenSource->Cancel();
  _playingStepCancellationTokenSource = std::make_shared<engine::CancellationTokenSource>();
  return _playingStepCancellationTokenSource;
}

engine::Task<> GameScenarioManager::PlayScenario(std::string scenarioKey) {
  if (!_isInitialized) Init();
  // A call made during another scenario waits here, since the key, step number and popup reference
  // are shared by all scenarios of this manager.
  co_await engine::WaitUntil([this] { return !_isPlayingScenario; });
  auto found = _repo->ScenarioStepCollection.find(scenarioKey);
  if (found == _repo->ScenarioStepCollection.end()) co_return;
  if (found->second.ScenarioSteps.empty()) {
    // Its first step would be taken from an empty list: it plays as an unknown id does.
    engine::Debug::LogWarning("scenario \"" + scenarioKey + "\" has no steps; nothing is played");
    co_return;
  }
  _scenarioKey = scenarioKey;
  _isPlayingScenario = true;
  // Taps and the finish button are ignored until this rises again below. While the popup opens,
  // _steps still holds the previous scenario's list, and a tap would play from it.
  _hasStepStarted = false;
  // A caller gone before the end (its menu left, its owner destroyed) takes the scenario with it, so
  // that nothing is left playing that would hold the popup queue for good.
  struct EndWithCaller {
    GameScenarioManager* manager;
    std::weak_ptr<const int> alive;
    ~EndWithCaller() {
      // Runs on every way out of the coroutine. After a normal end the playing flag is already
      // down and nothing happens; the weak pointer keeps a coroutine that outlives the manager
      // from touching it.
      if (!alive.expired() && manager->_isPlayingScenario) manager->StopScenario();
    }
  } endWithCaller{this, _alive};
  auto* popup = foundation::FoundationServices::PopupManager()->ShowPopup(PopupKey);
  // With no popup or no player component the reference is empty; the parts of a step then return
  // early and the scenario still advances.
  _scenarioPlayer = popup ? popup->gameObject().GetComponent<GameScenarioPlayer>() : nullptr;
  co_await engine::WaitUntil(
      [] { return !foundation::FoundationServices::PopupManager()->HasActivePopup(); });
  if (GameScenarioPlayer* player = _scenarioPlayer.Get()) co_await player->ActivateScenarioPlayer();
  // Play runs on a copy, so later steps do not depend on the repository entry.
  _steps = found->second.ScenarioSteps;
  _currentStep = _steps[static_cast<size_t>(_scenarioCurrentStepNumber)];
  auto source = RenewSource();
  _hasStepStarted = true;
  // Spawned, not awaited: a tap may cancel this step and continue from another task, so the end of
  // the first step says nothing about the end of the scenario. The flag is what gets awaited.
  engine::Spawn(PlayScenarioStep(_currentStep, source));
  co_await engine::WaitUntil([this] { return !_isPlayingScenario; });
}

engine::Task<> GameScenarioManager::PlayScenarioStep(
    GameScenarioStepConfig step, std::shared_ptr<engine::CancellationTokenSource> source) {
  // A step completed at once comes without a source and gets a default token, which later calls of
  // RenewSource do not touch.
  const CancellationToken token = source ? source->Token() : CancellationToken{};
  try {
    // Inside the try, so an unknown sound action is logged as a failed step like any other bad
    // data.
    DoSoundActions(step);
    switch (step.stepType) {
      case StepType::Speak: {
        auto* speak = step.GetScenarioStepConfig<GameScenarioSpeakStepConfig>();
        if (!speak) throw std::invalid_argument("a speak step without its speak configuration");
        co_await PLaySpeakStep(*speak, token);
        break;
      }
      case StepType::DarkScreen: {
        auto* dark = step.GetScenarioStepConfig<GameScenarioDarkScreenStepConfig>();
        if (!dark) throw std::invalid_argument("a dark-screen step without its configuration");
        co_await PlayDarkScreenStep(*dark, token);
        break;
      }
      default:
        throw std::invalid_argument("no step type " + std::to_string(static_cast<int>(step.stepType)));
    }
  } catch (const engine::OperationCanceled&) {
    // The number stays put: whoever cancelled the step has taken over and decides what plays next.
    co_return;
  } catch (const std::exception& e) {
    // The step stays where it is: a tap plays it again, the finish button still ends the scenario.
    engine::Debug::LogWarning("scenario \"" + _scenarioKey + "\" step " +
                              std::to_string(_scenarioCurrentStepNumber) + " failed: " + e.what());
    co_return;
  }
  // Some parts return quietly on cancellation instead of throwing, so the token is tested again.
  // Without this, a tap during step 0 would count it twice: the cancelled run would move the
  // number to 1 and the completed replay to 2, skipping step 1.
  if (token.IsCancellationRequested() || !_isPlayingScenario) co_return;
  if (_scenarioCurrentStepNumber == static_cast<int>(_steps.size())) {
    FinishScenario();
    co_return;
  }
  _scenarioCurrentStepNumber += 1;
  if (step.HasAutoSkip) {
    // The number has already moved on, so a tap during this pause goes to the next step. That tap
    // cancels the token, Wait gives false, and this run leaves without advancing a second time.
    if (!co_await Wait(step.autoSkipDuration + AutoSkipExtraSeconds, token)) co_return;
    co_await GoNextScenarioStep();
  }
}

// The map yields the actions in ascending enum order, at most one of each kind, whatever order the
// JSON had. Playing is spawned, so the step does not wait for its sounds to end.
void GameScenarioManager::DoSoundActions(const GameScenarioStepConfig& step) {
  foundation::SoundManager* sounds = Sounds();
  for (const auto& [action, sound] : step.SoundActions) {
    switch (action) {
      case SoundActionType::PlayMusic:
        if (sounds) {
          sounds->StopMusic();
          engine::Spawn(sounds->PlayMusicByType(sound, false));
        }
        break;
      case SoundActionType::PlaySfx:
        if (sounds) engine::Spawn(sounds->PlaySfx(sound));
        break;
      case SoundActionType::StopMusic:
        if (sounds) sounds->StopMusic();
        break;
      case SoundActionType::StopSfx:
        if (sounds) sounds->StopSfx();
        break;
      default:
        throw std::invalid_argument("no sound action " + std::to_string(static_cast<int>(action)));
    }
  }
}

engine::Task<> GameScenarioManager::PLaySpeakStep(GameScenarioSpeakStepConfig speak,
                                                  CancellationToken token) {
  // Stays up until all parts of the step have ended; a tap in that time completes the step instead
  // of moving on.
  _isPlayingStepScenario = true;
  // A side without an entry gets the defaults: Enable, no character, Idle, duration 0. The
  // character catalogue therefore needs a picture for the pair (None, Idle), or the step fails.
  auto side = [&](CharacterScenarioPosition position) {
    auto it = speak.CharacterScenarioPositionCollection.find(position);
    return it == speak.CharacterScenarioPositionCollection.end() ? SpeakerData{} : it->second;
  };
  ChangeChatBackground(speak.ScenarioThemeData);
  // The parts run side by side and the slowest sets the length: with slides of 0.5 seconds and a
  // line typed in 2, the step takes 2 seconds.
  co_await engine::WhenAll(
      PlayCharacterAct(side(CharacterScenarioPosition::Right), CharacterScenarioPosition::Right, token),
      PlayCharacterAct(side(CharacterScenarioPosition::Left), CharacterScenarioPosition::Left, token),
      PlayChatAct(speak.TextData, token));
  // A cancelled step leaves the flag up. GoNextScenarioStep cancels first and tests the flag
  // afterwards, so lowering it here could make it replay the step from the start.
  if (token.IsCancellationRequested()) co_return;
  _isPlayingStepScenario = false;
}

// Throws for a missing theme, and through at() for a background kind without a picture; None needs
// an entry as well. PlayScenarioStep logs either as a failed step.
void GameScenarioManager::ChangeChatBackground(const std::optional<ScenarioThemeData>& theme) {
  if (!theme) throw std::invalid_argument("a speak step without its theme");
  GameScenarioPlayer* player = Player();
  if (!player) return;
  player->ChangeBackgroundTexture(
      LoadTexture(_backgroundRepo->BackgroundTypeKeyCollection.at(theme->BackgroundType)));
}

std::shared_ptr<engine::Sprite> GameScenarioManager::LoadTexture(const std::string& textureKey) {
  return engine::World::Current().assets().Load<engine::Sprite>(textureKey);
}

// The lookup needs the exact pair: a picture for (2, 0) does not serve (2, 2). The error carries
// both numbers so that the log names the missing entry.
std::shared_ptr<engine::Sprite> GameScenarioManager::LoadCharacterTexture(const SpeakerData& speaker) {
  auto it = _characterRepo->CharacterKeyCollection.find({speaker.Character, speaker.CharacterExpression});
  if (it == _characterRepo->CharacterKeyCollection.end())
    throw std::out_of_range("the character catalogue has no picture for character " +
                            std::to_string(static_cast<int>(speaker.Character)) + " expression " +
                            std::to_string(static_cast<int>(speaker.CharacterExpression)));
  return LoadTexture(it->second);
}

void GameScenarioManager::ChangeSpeakerTexture(const SpeakerData& speaker, CharacterScenarioPosition side) {
  if (GameScenarioPlayer* player = Player())
    player->ChangeCharacterTexture(LoadCharacterTexture(speaker), side);
}

engine::Task<> GameScenarioManager::PlayCharacterAct(SpeakerData speaker, CharacterScenarioPosition side,
                                                     CancellationToken token) {
  if (token.IsCancellationRequested()) co_return;
  ChangeSpeakerTexture(speaker, side);
  // A local reference, tested again after each wait: the popup can be destroyed while an animation
  // runs.
  engine::Ref<GameScenarioPlayer> player = _scenarioPlayer;
  if (!player) co_return;
  const float d = speaker.StateDuration;
  // Each side leaves past its own edge: left is negative, right positive, and 0 is the resting
  // place.
  const float off = side == CharacterScenarioPosition::Left ? -OffSideDistance : OffSideDistance;
  const engine::Color white = engine::Color::White();
  const engine::Color grey{DisabledGrey, DisabledGrey, DisabledGrey, 1};
  switch (speaker.State) {
    case CharacterState::Enable:
      co_await engine::WhenAll(player->ChangeCharacterSize(1, d, side, token),
                               player->ChangeCharacterColor(white, d, side, token));
      break;
    case CharacterState::EnableBold:
      // The other two standing states animate back to size 1, which is what shrinks a speaker who
      // was bold in an earlier step.
      co_await engine::WhenAll(player->ChangeCharacterSize(BoldSize, d, side, token),
                               player->ChangeCharacterColor(white, d, side, token));
      break;
    case CharacterState::Disable:
      co_await engine::WhenAll(player->ChangeCharacterSize(1, d, side, token),
                               player->ChangeCharacterColor(grey, d, side, token));
      break;
    case CharacterState::GoingIntoScene:
      // Placed outside first, then reset to normal size and white in no time, so the character
      // slides in without showing the look of an earlier step.
      player->ChangeCharacterLocalPosInstant(off, side);
      co_await ChangeSpeakerToStableState(side, token, 0);
      if (player) co_await player->ChangeCharacterLocalMove(0, d, side, token);
      break;
    case CharacterState::GoingOutOfScene:
      // A grey or enlarged speaker is reset before sliding out.
      co_await ChangeSpeakerToStableState(side, token, 0);
      if (player) co_await player->ChangeCharacterLocalMove(off, d, side, token);
      break;
    default:
      throw std::invalid_argument("no character state " + std::to_string(static_cast<int>(speaker.State)));
  }
}

engine::Task<> GameScenarioManager::ChangeSpeakerToStableState(CharacterScenarioPosition side,
                                                               CancellationToken token, float duration) {
  engine::Ref<GameScenarioPlayer> player = _scenarioPlayer;
  if (!player) co_return;
  co_await player->ChangeCharacterSize(1, duration, side, token);
  if (player) co_await player->ChangeCharacterColor(engine::Color::White(), duration, side, token);
}

engine::Task<> GameScenarioManager::PlayChatAct(std::optional<TextData> textData, CancellationToken token) {
  if (!textData) throw std::invalid_argument("a speak step without its line");
  engine::Ref<GameScenarioPlayer> player = _scenarioPlayer;
  if (!player) co_return;
  player->ChangeTextNotchPlace(textData->NotchPlace);
  if (engine::Text* title = player->title.Get()) title->text = textData->Title;
  // Tests the player at every call, because the typing loop waits between calls and the popup may
  // go in the meantime.
  auto show = [&player](const std::string& shown) {
    if (player)
      if (engine::Text* text = player->text.Get()) text->text = shown;
  };
  const std::string& line = textData->Text;
  switch (textData->TextPlayType) {
    case TextPlayType::Instant:
      show(line);
      break;
    case TextPlayType::TypeByChar:
    case TextPlayType::TypeByWord: {
      const bool byChar = textData->TextPlayType == TextPlayType::TypeByChar;
      show("");
      // Each turn shows the line up to the next whole letter, but typing by word waits only after
      // a space, so a word appears in one go. "Hi you" takes six waits by character and one by
      // word.
      for (size_t i = 0; i < line.size();) {
        if (token.IsCancellationRequested()) co_return;
        const size_t length = Utf8Length(static_cast<unsigned char>(line[i]));
        const bool space = line[i] == ' ';
        i += length;
        // A letter cut off at the end of the line can carry i past the size; substr limits the
        // count and the loop then stops.
        show(line.substr(0, i));
        if (byChar || space)
          if (!co_await Wait(byChar ? TypeByCharSeconds : TypeByWordSeconds, token)) co_return;
      }
      break;
    }
    default:
      throw std::invalid_argument("no text play type " +
                                  std::to_string(static_cast<int>(textData->TextPlayType)));
  }
}

engine::Task<> GameScenarioManager::PlayDarkScreenStep(GameScenarioDarkScreenStepConfig dark,
                                                       CancellationToken token) {
  _isPlayingStepScenario = true;
  engine::Ref<GameScenarioPlayer> player = _scenarioPlayer;
  if (!player) co_return;
  player->ChangeScreenToDefaultSprite();
  if (token.IsCancellationRequested()) co_return;
  engine::Color cover;
  switch (dark.CoverScreenType) {
    case CoverScreenTypes::GoingDarkScreen:
      cover = {0, 0, 0, 1};
      break;
    case CoverScreenTypes::GoingLightScreen:
      cover = {1, 1, 1, 1};
      break;
    default:
      throw std::invalid_argument("no cover colour " +
                                  std::to_string(static_cast<int>(dark.CoverScreenType)));
  }
  // Checked before the screen is touched, because the comparison below would treat an unknown type
  // as Discovering.
  if (dark.CoveringType != CoveringType::Covering && dark.CoveringType != CoveringType::Discovering)
    throw std::invalid_argument("no covering type " + std::to_string(static_cast<int>(dark.CoveringType)));
  // The colour is set with duration 0 before the cover moves, so only the covering itself is
  // animated.
  co_await player->ChangeScreenColor(cover, 0, token);
  if (token.IsCancellationRequested() || !player) co_return;
  co_await player->ChangeCoveringImageState(dark.CoveringType == CoveringType::Covering, dark.duration,
                                            token);
  // As in a speak step, cancellation leaves the flag up so that the tap completes this step.
  if (token.IsCancellationRequested()) co_return;
  _isPlayingStepScenario = false;
}

// Takes the step at the current number. A tap while step 0 runs finds 0 and takes it again for
// completion; a tap after its end finds 1. With two steps, the tap after the second finds 2, equal
// to the size, and ends the scenario.
bool GameScenarioManager::CheckNextStep() {
  if (_scenarioCurrentStepNumber < static_cast<int>(_steps.size())) {
    _currentStep = _steps[static_cast<size_t>(_scenarioCurrentStepNumber)];
    return true;
  }
  FinishScenario();
  return false;
}

engine::Task<> GameScenarioManager::GoNextScenarioStep() {
  if (!_isPlayingScenario || !_hasStepStarted) co_return;
  if (!CheckNextStep()) co_return;
  co_await PlaySfx(foundation::SoundType::DialogueBubble);
  // The scenario may have been stopped while the tap sound was awaited; going on would play a step
  // in a closed popup.
  if (!_isPlayingScenario) co_return;
  // Renewed even when the step is only completed and the new source goes unused: cancelling the
  // old one stops typing and animations before the final state is written.
  auto source = RenewSource();
  if (_isPlayingStepScenario)
    co_await FinishStepScenario(_currentStep);
  else
    co_await PlayScenarioStep(_currentStep, source);
}

// Replays the step in its final form: the line is shown whole and the durations are 0. It goes
// through PlayScenarioStep so that the number advances as after a full run.
engine::Task<> GameScenarioManager::FinishStepScenario(GameScenarioStepConfig step) {
  GameScenarioStepConfig copy = step.Clone();
  switch (copy.stepType) {
    case StepType::Speak:
      if (auto* speak = copy.GetScenarioStepConfig<GameScenarioSpeakStepConfig>()) {
        if (speak->TextData) speak->TextData->TextPlayType = TextPlayType::Instant;
        for (auto& [side, speaker] : speak->CharacterScenarioPositionCollection) speaker.StateDuration = 0;
      }
      break;
    case StepType::DarkScreen:
      if (auto* dark = copy.GetScenarioStepConfig<GameScenarioDarkScreenStepConfig>()) dark->duration = 0;
      break;
    default:
      engine::Debug::LogWarning("scenario \"" + _scenarioKey +
                                "\": a step of unknown type cannot be completed");
      co_return;
  }
  co_await PlayScenarioStep(copy, nullptr);
}

void GameScenarioManager::FinishScenarioByButton() {
  // A finish tap before the first step has started is ignored, as a skip is.
  if (!_isPlayingScenario || !_hasStepStarted) return;
  engine::Spawn(FinishScenarioByButtonAsync());
}

engine::Task<> GameScenarioManager::FinishScenarioByButtonAsync() {
  if (_playingStepCancellationTokenSource) _playingStepCancellationTokenSource->Cancel();
  const std::string name = BuildScenarioEventName(_scenarioKey);
  if (auto& analytics = online::OnlineServices::AnalyticsWrapper()) {
    analytics->SendEvent<online::GameAnalyticsService>(name);
    analytics->SendEvent<online::FireBaseAnalyticsService>(name);
  }
  RenewSource();
  // Brings an interrupted step to its final state before the popup closes; between steps there is
  // nothing to complete.
  if (_isPlayingStepScenario) co_await FinishStepScenario(_currentStep);
  // The scenario can end during the wait above, and a second FinishScenario would repeat the sound
  // and the closing.
  if (_isPlayingScenario) FinishScenario();
}

// The ending with a sound, for a scenario played out or finished by button. When the caller goes
// away, StopScenario is called directly and stays silent.
void GameScenarioManager::FinishScenario() {
  engine::Spawn(PlaySfx(foundation::SoundType::DecorStarShow));
  StopScenario();
}

void GameScenarioManager::StopScenario() {
  // A pending auto-skip of this scenario must never advance the next one.
  if (_playingStepCancellationTokenSource) _playingStepCancellationTokenSource->Cancel();
  _scenarioCurrentStepNumber = 0;
  // Releases the wait at the end of PlayScenario and any call queued at its start. The number is
  // already back at 0, so the next scenario begins with its first step.
  _isPlayingScenario = false;
  _isPlayingStepScenario = false;
  _hasStepStarted = false;
  if (GameScenarioPlayer* player = Player()) player->Close();
}

namespace {
// Takes a run of digits from the front of `rest`; empty when there is none.
std::string TakeDigits(std::string_view& rest) {
  size_t n = 0;
  while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9') ++n;
  std::string digits(rest.substr(0, n));
  rest.remove_prefix(n);
  return digits;
}
// On a mismatch `rest` is left untouched, so the caller can try another form at the same place.
bool TakePrefix(std::string_view& rest, std::string_view prefix) {
  if (!rest.starts_with(prefix)) return false;
  rest.remove_prefix(prefix.size());
  return true;
}
}  // namespace

// Ids have the forms "R<room>_Intro", "R<room>_Outro", "R<room>_Task<n>" and "R<room>_Task<n>_Before|After".
std::string GameScenarioManager::BuildScenarioEventName(const std::string& key) {
  // The id is consumed from the left: "R12_Task3_Before" gives room 12, task 3 and Before, hence
  // "Scn_12_Skip_Scenario_3_Before"; "R4_Intro" gives "Scn_4_Skip_Scenario_Intro".
  std::string_view rest = key;
  std::string scenario, task, prep, special;
  bool ok = TakePrefix(rest, "R") && !(scenario = TakeDigits(rest)).empty() && TakePrefix(rest, "_");
  if (ok && TakePrefix(rest, "Task")) {
    task = TakeDigits(rest);
    ok = !task.empty();
    if (ok && TakePrefix(rest, "_")) {
      ok = rest == "Before" || rest == "After";
      prep = std::string(rest);
    } else {
      // Nothing may follow the task number except an underscore part: "R1_Task3x" is refused.
      ok = ok && rest.empty();
    }
  } else if (ok) {
    ok = rest == "Intro" || rest == "Outro";
    special = std::string(rest);
  }
  if (!ok) {
    engine::Debug::Log("cant success format");
    return "";
  }
  if (!task.empty() && !prep.empty()) return "Scn_" + scenario + "_Skip_Scenario_" + task + "_" + prep;
  if (!task.empty()) return "Scn_" + scenario + "_Skip_Scenario_" + task;
  return "Scn_" + scenario + "_Skip_Scenario_" + special;
}

}  // namespace home
