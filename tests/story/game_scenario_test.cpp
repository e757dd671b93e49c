/*
 * Checks story scenarios at two levels: the step configuration and the event names on their own,
 * then whole scenarios played through the manager and its popup player. The fixture writes small
 * character, background and scenario repositories as JSON. Play starts a scenario as a separate
 * task and Tap stands for the player's touch, so a test has to step frames before it can see the
 * effect of either. The timings build on a fade-in of 0.3 s, speakers that take 0.5 s and an
 * auto-skip wait of 0.5 + 0.2 s. CurrentStepNumber counts the steps completed, not the one on
 * screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/composition/main_container.h"
#include "foundation/popups/popup_manager.h"
#include "home/scenario/game_scenario_config.h"
#include "home/scenario/game_scenario_manager.h"
#include "home/scenario/game_scenario_player.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "tests/story/story_fixture.h"

namespace story_test {
namespace {

using foundation::MainContainer;
using namespace home;
using StepType = GameScenarioStepConfig::GameScenarioStepType;

// Fills the parts that Clone has to copy (text, theme, speaker) and those it has to drop (sounds,
// auto-skip). The speak step is used without being created, so a new configuration already holds
// one.
GameScenarioStepConfig SpeakStep() {
  GameScenarioStepConfig step;
  step.SoundActions[SoundActionType::PlaySfx] = foundation::SoundType::UseStars;
  step.HasAutoSkip = true;
  step.autoSkipDuration = 2;
  step.speakStep->TextData =
      TextData{"سلام", "تارویک", CharacterScenarioPosition::Left, TextPlayType::TypeByChar};
  step.speakStep->ScenarioThemeData = ScenarioThemeData{BackgroundType::Fog};
  step.speakStep->CharacterScenarioPositionCollection[CharacterScenarioPosition::Right] =
      SpeakerData{CharacterState::EnableBold, Character::Tarvik, CharacterExpression::Smile, 0.4f};
  return step;
}

TEST(GameScenarioConfigTest, ACloneSharesNothingAndCarriesNoSoundsOrAutoSkip) {
  // `change` edits one nested value and `changed` tells whether that edit is there, so one loop
  // can look for sharing at different depths.
  struct Case {
    const char* name;
    void (*change)(GameScenarioStepConfig&);
    bool (*changed)(const GameScenarioStepConfig&);
  };
  const Case cases[] = {
      {"text play type",
       [](GameScenarioStepConfig& s) { s.speakStep->TextData->TextPlayType = TextPlayType::Instant; },
       [](const GameScenarioStepConfig& s) {
         return s.speakStep->TextData->TextPlayType == TextPlayType::Instant;
       }},
      {"speaker duration",
       [](GameScenarioStepConfig& s) {
         s.speakStep->CharacterScenarioPositionCollection[CharacterScenarioPosition::Right].StateDuration = 0;
       },
       [](const GameScenarioStepConfig& s) {
         // Uses at() because the step is const here and a map's operator[] is not available on a
         // const map.
         return s.speakStep->CharacterScenarioPositionCollection.at(CharacterScenarioPosition::Right)
                    .StateDuration == 0;
       }},
      {"cover duration", [](GameScenarioStepConfig& s) { s.darkScreenStep->duration = 9; },
       [](const GameScenarioStepConfig& s) { return s.darkScreenStep->duration == 9; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameScenarioStepConfig source = SpeakStep();
    GameScenarioStepConfig copy = source.Clone();
    c.change(copy);
    EXPECT_FALSE(c.changed(source)) << "the copy reached its source";
    // Sharing is tested in both directions. This second clone is taken while the source is still
    // untouched, so an edit of the source that shows up in it must have come through shared data.
    GameScenarioStepConfig later = source.Clone();
    c.change(source);
    EXPECT_FALSE(c.changed(later)) << "the source reached its copy";
  }
  GameScenarioStepConfig copy = SpeakStep().Clone();
  EXPECT_TRUE(copy.SoundActions.empty());
  EXPECT_FALSE(copy.HasAutoSkip);
  EXPECT_EQ(copy.autoSkipDuration, 0);
  EXPECT_EQ(copy.speakStep->TextData->Text, "سلام");

  GameScenarioStepConfig themeless = SpeakStep();
  // The theme is optional: a step without one must give a clone without one, not a clone with a
  // default theme.
  themeless.speakStep->ScenarioThemeData.reset();
  EXPECT_FALSE(themeless.Clone().speakStep->ScenarioThemeData.has_value());
  // TextData is only a part of a speak step, so asking for it as a step configuration gives null,
  // while the dark-screen step is found even in a speaking step.
  EXPECT_EQ(themeless.GetScenarioStepConfig<TextData>(), nullptr);
  EXPECT_NE(themeless.GetScenarioStepConfig<GameScenarioDarkScreenStepConfig>(), nullptr);
}

TEST(GameScenarioConfigTest, ScenarioEventNames) {
  // The number after R and the one after Task move into the name, and a Before or After ending is
  // kept: R2_Task3_Before gives Scn_2_Skip_Scenario_3_Before. A missing number, a trailing
  // underscore or an unknown ending such as Later gives an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"R2_Task3_Before", "Scn_2_Skip_Scenario_3_Before"},
      {"R2_Task3_After", "Scn_2_Skip_Scenario_3_After"},
      {"R2_Task3", "Scn_2_Skip_Scenario_3"},
      {"R1_Outro", "Scn_1_Skip_Scenario_Outro"},
      {"R12_Intro", "Scn_12_Skip_Scenario_Intro"},
      {"Intro", ""},
      {"R1_Task_Before", ""},
      {"R1_Intro_", ""},
      {"R_Intro", ""},
      {"R1_Task2_", ""},
      {"R1_Task2_Later", ""},
  };
  for (const auto& [key, name] : cases) {
    engine::LogCapture log;
    EXPECT_EQ(GameScenarioManager::BuildScenarioEventName(key), name) << key;
    // Compares two truth values, so the message must be logged for the rejected keys and must be
    // absent for the accepted ones.
    EXPECT_EQ(log.Contains("cant success format"), std::string(name).empty()) << key;
  }
}

// Speakers: (Tarvik, Smile) and (Raroza, Idle); (None, Idle) is the blank picture.
constexpr const char* kCharacters = R"({"CharacterKeyCollection": [
  [[0, 0], "Transparent"], [[1, 1], "Avatar-01"], [[2, 0], "Avatar-02"]]})";
constexpr const char* kBackgrounds = R"({"BackgroundTypeKeyCollection": [[1, "backgrounds/level_base"]]})";

// Builds the JSON of one speaking step. Play type 1 types the line out and 0 shows it whole.
// `extra` lands right after the step type, so it must begin with a comma, and the text is put in
// unescaped, so it must hold no quotes. In the speaker list position 0 is the right side and 1 the
// left; by default the right one is bold and the left one grey.
std::string Speak(const std::string& text, int playType, const std::string& extra = "",
                  const std::string& speakers =
                      R"([[0, {"State": 1, "Character": 1, "CharacterExpression": 1, "StateDuration": 0.5}],
                          [1, {"State": 3, "Character": 2, "CharacterExpression": 0, "StateDuration": 0.5}]])") {
  return R"({"stepType": 0)" + extra + R"(, "speakStep": {"TextData": {"Text": ")" + text +
         R"(", "Title": "T", "NotchPlace": 1, "TextPlayType": )" + std::to_string(playType) +
         R"(}, "ScenarioThemeData": {"BackgroundType": 1}, "CharacterScenarioPositionCollection": )" +
         speakers + "}}";
}

class GameScenarioTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    WriteConfig("CharacterRepo", kCharacters);
    WriteConfig("BackgroundRepo", kBackgrounds);
    const std::string autoSkip = R"(, "HasAutoSkip": true, "autoSkipDuration": 0.5)";
    // Each scenario is the smallest that shows one behaviour. BadState asks for character state 2,
    // which the player does not know, and Dark covers the screen over 1 s and then uncovers it in
    // no time.
    WriteConfig(
        "ScenarioRepo",
        R"({"ScenarioStepCollection": {
      "Typed": {"ScenarioSteps": [)" +
            Speak("abcd", 1) + "," + Speak("second", 0) + R"(]},
      "AutoThenTap": {"ScenarioSteps": [)" +
            Speak("one", 0, autoSkip) + "," + Speak("two", 0) + R"(]},
      "AllAuto": {"ScenarioSteps": [)" +
            Speak("one", 0, autoSkip) + "," + Speak("two", 0, autoSkip) + R"(]},
      "RightOnly": {"ScenarioSteps": [)" +
            Speak("r", 0, "", R"([[0, {"State": 0, "Character": 1, "CharacterExpression": 1}]])") + R"(]},
      "BadState": {"ScenarioSteps": [)" +
            Speak("x", 0, "", R"([[0, {"State": 2, "Character": 1, "CharacterExpression": 1}]])") + R"(]},
      "Dark": {"ScenarioSteps": [{"stepType": 1, "darkScreenStep": {"CoverScreenType": 0, "duration": 1, "CoveringType": 0}},
                                 {"stepType": 1, "darkScreenStep": {"CoverScreenType": 1, "duration": 0, "CoveringType": 1}}]},
      "Intro": {"ScenarioSteps": [)" +
            Speak("i", 0) + R"(]},
      "R2_Task3_Before": {"ScenarioSteps": [)" +
            Speak("b", 0) + R"(]},
      "Empty": {"ScenarioSteps": []}}})");
  }
  GameScenarioManager& Manager() { return *MainContainer::GameScenarioManager(); }
  GameScenarioPlayer* Player() { return Manager().Player(); }
  // Needs a scenario on screen, because Player() is null once the popup is gone.
  std::string Line() { return Player()->text->text; }
  // Starts the scenario as a caller does; `done` is set when its PlayScenario ends.
  void Play(const std::string& id) {
    // Cleared here so that one test can play several scenarios in turn.
    done = false;
    // The key is taken by value, so the coroutine keeps its own copy after this call returns. The
    // flag is a reference to the fixture's member, which lives as long as the test.
    engine::Spawn([](GameScenarioManager& m, std::string key, bool& flag) -> engine::Task<> {
      co_await m.PlayScenario(key);
      flag = true;
    }(Manager(), id, done));
  }
  void Tap() { engine::Spawn(Manager().GoNextScenarioStep()); }
  bool done = false;
};

TEST_F(GameScenarioTest, ATapWhileALineTypesShowsItWholeAndTheNextTapPlaysTheNextStepAfterTheBubble) {
  Play("Typed");
  h.RunFor(0.3 + 0.1);  // the fade-in, then a part of the line
  ASSERT_TRUE(Manager().IsPlayingScenario());
  EXPECT_NE(Line(), "abcd");
  // Still 0, because the step counts only once it has been played to its end.
  EXPECT_EQ(Manager().CurrentStepNumber(), 0);
  Tap();
  h.Frames(3);
  EXPECT_EQ(Line(), "abcd");
  EXPECT_EQ(Manager().CurrentStepNumber(), 1);
  // The bubble belongs to a tap that was accepted, so two taps make two; a step that starts by
  // itself makes none.
  EXPECT_EQ(audio.Count(kBubble), 1);
  h.RunFor(1);
  EXPECT_EQ(Line(), "abcd") << "a completed step waits for a tap";
  Tap();
  h.Frames(3);
  EXPECT_EQ(audio.Count(kBubble), 2);
  EXPECT_EQ(Line(), "second");
  // Longer than the 0.5 s of the speakers, so the second step is complete and the next tap ends
  // the scenario instead of cutting the step short.
  h.RunFor(0.6);
  Tap();
  h.Frames(3);
  EXPECT_FALSE(Manager().IsPlayingScenario());
  EXPECT_TRUE(done);
}

TEST_F(GameScenarioTest, ATapDuringAnAutoSkipWaitAdvancesOnce) {
  Play("AutoThenTap");
  // The fade-in, the first step, and 0.1 s of its wait of 0.5 + 0.2 s, so the tap falls inside the
  // wait.
  h.RunFor(0.3 + 0.5 + 0.1);
  ASSERT_EQ(Manager().CurrentStepNumber(), 1) << "the first step has played and waits 0.7 s";
  Tap();
  h.Frames(3);
  EXPECT_EQ(Line(), "two");
  h.RunFor(0.6);
  EXPECT_EQ(Manager().CurrentStepNumber(), 2);
  // Well past the 0.6 s that were left of the wait. Both steps are complete, so one more advance
  // would have ended the scenario.
  h.RunFor(2);
  EXPECT_EQ(Manager().CurrentStepNumber(), 2) << "the cancelled wait advanced the scenario";
  EXPECT_TRUE(Manager().IsPlayingScenario());
}

TEST_F(GameScenarioTest, EveryStepAutoSkippedPlaysToItsEndWithoutATap) {
  Play("AllAuto");
  // Each step takes 0.5 s and waits 0.5 + 0.2 s.
  h.RunFor(0.3 + 1.2 + 0.6);
  EXPECT_EQ(Line(), "two");
  EXPECT_TRUE(Manager().IsPlayingScenario());
  h.RunFor(0.7);
  EXPECT_FALSE(Manager().IsPlayingScenario());
  EXPECT_TRUE(done);
}

TEST_F(GameScenarioTest, SpeakersBoldGreyMirroredAndTheDefaultSide) {
  Play("Typed");
  // Runs past the 0.5 s of the state change, so the scales and colours have reached their final
  // values.
  h.RunFor(0.3 + 0.7);
  engine::Image& right = *Player()->rightCharacter;
  engine::Image& left = *Player()->leftCharacter;
  // The right speaker is mirrored by a negative x scale, and the bold state enlarges it to 1.1,
  // hence -1.1 by 1.1.
  EXPECT_NEAR(right.transform().localScale.x, -1.1f, 1e-4);
  EXPECT_NEAR(right.transform().localScale.y, 1.1f, 1e-4);
  EXPECT_NEAR(left.color.r, 0.5f, 1e-4);
  EXPECT_EQ(right.sprite->key, "Avatar-01");
  Manager().FinishScenarioByButton();
  h.Frames(5);
  ASSERT_TRUE(done);

  Play("RightOnly");
  h.RunFor(0.5);
  // The scenario names no left speaker, so that side falls back to the blank picture. The right
  // one has state 0 and is mirrored but not enlarged, hence exactly -1.
  EXPECT_EQ(Player()->leftCharacter->sprite->key, "Transparent");
  EXPECT_EQ(Player()->rightCharacter->transform().localScale.x, -1);
  EXPECT_EQ(Line(), "r");
}

TEST_F(GameScenarioTest, FinishTapSendsTheNameToBothServicesAndEndsTheCallersWait) {
  // Intro fits none of the name patterns, and one event is still expected at both services, under
  // its empty name.
  const std::pair<const char*, const char*> cases[] = {{"R2_Task3_Before", "Scn_2_Skip_Scenario_3_Before"},
                                                       {"Intro", ""}};
  for (const auto& [id, name] : cases) {
    SCOPED_TRACE(id);
    Play(id);
    h.RunFor(0.5);
    ASSERT_TRUE(Manager().IsPlayingScenario());
    Manager().FinishScenarioByButton();
    h.Frames(3);
    EXPECT_TRUE(done);
    EXPECT_EQ(gameAnalytics->Count(name), 1);
    EXPECT_EQ(firebase->Count(name), 1);
    // The caller's wait is already over by now; the popup gets a few frames more to be destroyed.
    h.Frames(3);
    EXPECT_EQ(Player(), nullptr) << "the popup is destroyed";
  }
}

TEST_F(GameScenarioTest, NothingToPlayHoldsNothing) {
  for (const char* id : {"NoSuchScenario", "Empty"}) {
    SCOPED_TRACE(id);
    engine::LogCapture log;
    Play(id);
    h.Frames(2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(Manager().IsPlayingScenario());
    // A count of 0 shows that no popup was left waiting in the queue, where it would hold up the
    // ones after it.
    EXPECT_EQ(MainContainer::PopupManager()->GetPopUpManagerQueueCount(), 0);
    // Only a scenario that exists without steps logs this message; an unknown id must not.
    EXPECT_EQ(log.Contains("has no steps"), std::string(id) == "Empty");
  }
}

TEST_F(GameScenarioTest, TapsBeforeTheFirstStepAreIgnored) {
  Play("Typed");
  h.Frames(2);  // fading in
  ASSERT_TRUE(Manager().IsPlayingScenario());
  // Both touches come within the 0.3 s fade-in, before a step has started. The tap must not sound
  // the bubble, and the button must not send an event or end the scenario.
  Tap();
  Manager().FinishScenarioByButton();
  h.RunFor(0.5);
  EXPECT_TRUE(Manager().IsPlayingScenario());
  EXPECT_EQ(gameAnalytics->events.size(), 0u);
  EXPECT_EQ(audio.Count(kBubble), 0);
  EXPECT_FALSE(done);
  EXPECT_FALSE(Line().empty()) << "the first step plays after the fade-in";
}

TEST_F(GameScenarioTest, DarkScreensFadeAndDurationZeroIsAtOnce) {
  Play("Dark");
  // Half of the 1 s cover has passed, and the wide bounds from 0.2 to 0.8 leave room for the exact
  // frame.
  h.RunFor(0.3 + 0.5);
  engine::CanvasGroup& cover = *Player()->fullscreenCanvasGroup;
  EXPECT_TRUE(cover.gameObject().activeSelf());
  EXPECT_GT(cover.alpha, 0.2f);
  EXPECT_LT(cover.alpha, 0.8f);
  h.RunFor(0.7);
  EXPECT_FLOAT_EQ(cover.alpha, 1);
  EXPECT_EQ(Player()->fullscreenImage->color.r, 0);
  // Starts the second step on the same player, so `cover` still refers to the live object.
  Tap();
  h.Frames(4);
  EXPECT_FALSE(cover.gameObject().activeSelf()) << "a Discovering cover of duration 0 goes at once";
  EXPECT_EQ(Manager().CurrentStepNumber(), 2);
}

TEST_F(GameScenarioTest, AFailedStepStaysAndTheFinishButtonStillEnds) {
  engine::LogCapture log;
  Play("BadState");
  h.RunFor(0.6);
  EXPECT_TRUE(log.Contains("no character state 2"));
  EXPECT_EQ(Manager().CurrentStepNumber(), 0);
  // The failed step was not counted, so the tap does not move on to a next step or end the
  // scenario.
  Tap();
  h.Frames(3);
  EXPECT_EQ(Manager().CurrentStepNumber(), 0) << "a skip plays it again, and it fails again";
  Manager().FinishScenarioByButton();
  h.Frames(3);
  EXPECT_TRUE(done);
}

TEST_F(GameScenarioTest, PopupsAskedForDuringAScenarioComeAfterIt) {
  Play("Intro");
  h.RunFor(0.5);
  // Asked for while the scenario holds the popup queue, so it has to wait and no active popup is
  // reported until the finish button lets the queue go on.
  MainContainer::PopupManager()->ShowPopup("TextPopup");
  h.Frames(3);
  EXPECT_EQ(MainContainer::PopupManager()->GetAtivePopup(), nullptr);
  Manager().FinishScenarioByButton();
  h.Frames(5);
  ASSERT_NE(MainContainer::PopupManager()->GetAtivePopup(), nullptr);
  EXPECT_EQ(MainContainer::PopupManager()->GetAtivePopup()->name.find("TextPopup") != std::string::npos,
            true);
}

}  // namespace
}  // namespace story_test
