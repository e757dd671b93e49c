#pragma once
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/sound/sound_type.h"
#include "foundation/utils/json_serialization_utility.h"

namespace home {

// The dialogue scenarios: pure designer data read from "ScenarioRepo", "CharacterRepo" and
// "BackgroundRepo". Enumerations are stored by number; gaps in the numbering are deliberate.
enum class Character { None = 0, Tarvik = 1, Raroza = 2 };
enum class CharacterExpression { Idle = 0, Smile = 1, Angry = 2, Wondered = 3, Sad = 4, Funky = 5 };
enum class CharacterState {
  Enable = 0,
  EnableBold = 1,
  Disable = 3,
  GoingIntoScene = 4,
  GoingOutOfScene = 5
};
enum class CharacterScenarioPosition { Right = 0, Left = 1 };
enum class TextPlayType { Instant = 0, TypeByChar = 1, TypeByWord = 2 };
enum class BackgroundType {
  None = 0,
  Blur = 1,
  Fog = 2,
  Shadow = 3,
  ShadowBlur = 4,
  ShadowFog = 5,
  BlackScreen = 6
};
enum class CoverScreenTypes { GoingDarkScreen = 0, GoingLightScreen = 1 };
enum class CoveringType { Covering = 0, Discovering = 1 };
enum class SoundActionType { PlayMusic = 0, PlaySfx = 1, StopMusic = 2, StopSfx = 3 };

struct TextData {
  std::string Text;
  std::string Title;
  home::CharacterScenarioPosition NotchPlace = home::CharacterScenarioPosition::Right;
  home::TextPlayType TextPlayType = home::TextPlayType::Instant;
  home::TextData Clone() const { return *this; }
};
KASHI_JSON_RECORD(TextData, Text, Title, NotchPlace, TextPlayType)

struct ScenarioThemeData {
  home::BackgroundType BackgroundType = home::BackgroundType::None;
  home::ScenarioThemeData Clone() const { return *this; }
};
KASHI_JSON_RECORD(ScenarioThemeData, BackgroundType)

struct SpeakerData {
  CharacterState State = CharacterState::Enable;
  home::Character Character = home::Character::None;
  home::CharacterExpression CharacterExpression = home::CharacterExpression::Idle;
  float StateDuration = 0;
  home::SpeakerData Clone() const { return *this; }
};
KASHI_JSON_RECORD(SpeakerData, State, Character, CharacterExpression, StateDuration)

// Records held by value: a copy shares nothing with its source; a missing part stays missing.
struct GameScenarioSpeakStepConfig {
  std::optional<home::TextData> TextData;
  std::optional<home::ScenarioThemeData> ScenarioThemeData;
  // At most one speaker a side; a side without one plays as a default SpeakerData.
  std::map<CharacterScenarioPosition, SpeakerData> CharacterScenarioPositionCollection;
  GameScenarioSpeakStepConfig Clone() const { return *this; }
};

struct GameScenarioDarkScreenStepConfig {
  CoverScreenTypes CoverScreenType = CoverScreenTypes::GoingDarkScreen;
  float duration = 0;
  home::CoveringType CoveringType = home::CoveringType::Covering;
  GameScenarioDarkScreenStepConfig Clone() const { return *this; }
};
KASHI_JSON_RECORD(GameScenarioDarkScreenStepConfig, CoverScreenType, duration, CoveringType)

struct GameScenarioStepConfig {
  enum class GameScenarioStepType { Speak = 0, DarkScreen = 1 };

  std::map<SoundActionType, foundation::SoundType> SoundActions;
  GameScenarioStepType stepType = GameScenarioStepType::Speak;
  bool HasAutoSkip = false;
  float autoSkipDuration = 0;
  std::optional<GameScenarioSpeakStepConfig> speakStep = GameScenarioSpeakStepConfig{};
  std::optional<GameScenarioDarkScreenStepConfig> darkScreenStep = GameScenarioDarkScreenStepConfig{};

  bool HaveSpeakConfig() const { return stepType == GameScenarioStepType::Speak; }
  bool HaveDarkScreenConfig() const { return stepType == GameScenarioStepType::DarkScreen; }
  // The embedded configuration of that kind; null for any other type, or when it is missing.
  template <class T>
  T* GetScenarioStepConfig() {
    if constexpr (std::is_same_v<T, GameScenarioSpeakStepConfig>)
      return speakStep ? &*speakStep : nullptr;
    else if constexpr (std::is_same_v<T, GameScenarioDarkScreenStepConfig>)
      return darkScreenStep ? &*darkScreenStep : nullptr;
    else
      return nullptr;
  }
  // A copy without the sounds and the auto-skip: what a step completed at once plays.
  GameScenarioStepConfig Clone() const;
};

struct GameScenarioConfig {
  std::vector<GameScenarioStepConfig> ScenarioSteps;
  GameScenarioConfig Clone() const;
};

// Asset "ScenarioRepo": scenario id → its steps.
struct GameScenarioRepo {
  std::map<std::string, GameScenarioConfig> ScenarioStepCollection;
  GameScenarioRepo Clone() const;
};

// Asset "CharacterRepo": (character, expression) → picture key.
struct CharacterRepo {
  std::map<std::pair<Character, CharacterExpression>, std::string> CharacterKeyCollection;
};

// Asset "BackgroundRepo": background kind → picture key.
struct BackgroundRepo {
  std::map<BackgroundType, std::string> BackgroundTypeKeyCollection;
};

void from_json(const nlohmann::json& j, GameScenarioSpeakStepConfig& v);
void from_json(const nlohmann::json& j, GameScenarioStepConfig& v);
void from_json(const nlohmann::json& j, GameScenarioConfig& v);
void from_json(const nlohmann::json& j, GameScenarioRepo& v);
void from_json(const nlohmann::json& j, CharacterRepo& v);
void from_json(const nlohmann::json& j, BackgroundRepo& v);

}  // namespace home
