/*
 * Reads the designers' scenario JSON into records and makes copies of them. A reader first rejects
 * a value that is not an object, then fills the members by name, and nested records go through the
 * readers of their own types, from repository to scenario to step. Optional parts go through
 * ReadOptional, so that a missing part can be told from a default one when the step is played.
 */
#include "home/scenario/game_scenario_config.h"

namespace home {
namespace {

// A missing key and an explicit null both empty the field. Otherwise the value is built in a fresh
// T and moved in last, so a conversion that throws leaves the field as it was.
template <class T>
void ReadOptional(const nlohmann::json& j, const char* name, std::optional<T>& field) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) {
    field.reset();
    return;
  }
  T value{};
  it->get_to(value);
  field = std::move(value);
}

void RequireObject(const nlohmann::json& j, const char* type) {
  if (!j.is_object()) throw std::invalid_argument(std::string("a JSON object was expected for ") + type);
}

}  // namespace

// SoundActions stays empty and HasAutoSkip false, so completing a step neither starts its sounds
// again nor schedules another advance.
GameScenarioStepConfig GameScenarioStepConfig::Clone() const {
  GameScenarioStepConfig copy;
  copy.stepType = stepType;
  copy.speakStep = speakStep;
  copy.darkScreenStep = darkScreenStep;
  return copy;
}

// Not a plain copy: the steps lose their sounds and auto-skip here. Assign the struct where those
// must survive.
GameScenarioConfig GameScenarioConfig::Clone() const {
  GameScenarioConfig copy;
  for (const auto& step : ScenarioSteps) copy.ScenarioSteps.push_back(step.Clone());
  return copy;
}

GameScenarioRepo GameScenarioRepo::Clone() const {
  GameScenarioRepo copy;
  for (const auto& [id, scenario] : ScenarioStepCollection)
    copy.ScenarioStepCollection.emplace(id, scenario.Clone());
  return copy;
}

void from_json(const nlohmann::json& j, GameScenarioSpeakStepConfig& v) {
  RequireObject(j, "GameScenarioSpeakStepConfig");
  ReadOptional(j, "TextData", v.TextData);
  ReadOptional(j, "ScenarioThemeData", v.ScenarioThemeData);
  foundation::JsonSerializationUtility::ReadMember(j, "CharacterScenarioPositionCollection",
                                                   v.CharacterScenarioPositionCollection);
}

void from_json(const nlohmann::json& j, GameScenarioStepConfig& v) {
  RequireObject(j, "GameScenarioStepConfig");
  using foundation::JsonSerializationUtility;
  JsonSerializationUtility::ReadMember(j, "SoundActions", v.SoundActions);
  JsonSerializationUtility::ReadMember(j, "stepType", v.stepType);
  JsonSerializationUtility::ReadMember(j, "HasAutoSkip", v.HasAutoSkip);
  JsonSerializationUtility::ReadMember(j, "autoSkipDuration", v.autoSkipDuration);
  // The guard keeps the member's default when the key is absent: {"stepType": 1} still has a
  // dark-screen part of duration 0, while "darkScreenStep": null leaves none and playing the step
  // fails.
  if (j.contains("speakStep")) ReadOptional(j, "speakStep", v.speakStep);
  if (j.contains("darkScreenStep")) ReadOptional(j, "darkScreenStep", v.darkScreenStep);
}

void from_json(const nlohmann::json& j, GameScenarioConfig& v) {
  RequireObject(j, "GameScenarioConfig");
  foundation::JsonSerializationUtility::ReadMember(j, "ScenarioSteps", v.ScenarioSteps);
}

void from_json(const nlohmann::json& j, GameScenarioRepo& v) {
  RequireObject(j, "GameScenarioRepo");
  foundation::JsonSerializationUtility::ReadMember(j, "ScenarioStepCollection", v.ScenarioStepCollection);
}

void from_json(const nlohmann::json& j, CharacterRepo& v) {
  RequireObject(j, "CharacterRepo");
  foundation::JsonSerializationUtility::ReadMember(j, "CharacterKeyCollection", v.CharacterKeyCollection);
}

void from_json(const nlohmann::json& j, BackgroundRepo& v) {
  RequireObject(j, "BackgroundRepo");
  foundation::JsonSerializationUtility::ReadMember(j, "BackgroundTypeKeyCollection",
                                                   v.BackgroundTypeKeyCollection);
}

}  // namespace home
