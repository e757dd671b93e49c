/*
 * Holds the settings shared by timed events and their JSON mapping in both directions. The two
 * templates are found by nlohmann's argument-dependent lookup, and each handles the parent
 * condition fields before its own, in one flat object; a derived configuration calls them the same
 * way and adds its members. A field added to the struct therefore needs a line in to_json and one
 * in from_json, or it is lost between saving and loading. Once loaded, eventId, duration and the
 * start and end flags steer activation, timers and stored records, while the keys name what to
 * show.
 */
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/conditional_actions/action_condition_config.h"
#include "foundation/utils/json_serialization_utility.h"
#include "foundation/utils/time_span_wrapper.h"
#include "online/remote_config/i_remote_config.h"

namespace live_ops {

// Which home-screen bar an event's button goes to.
enum class ButtonPos { LeftTab = 0, RightTab = 1 };

// One time-limited event as designers describe it: when it may activate (Conditions), how long it
// runs, its button and the popups it shows or puts in a level's way. Each event derives its own
// configuration from this; the framework reads only these fields.
struct BaseLiveOpsEventConfig : foundation::ActionConditionConfig, online::IRemoteConfig {
  // Added to the start time to get the end; a zero or negative span makes the event end as soon as
  // it starts.
  foundation::TimeSpanWrapper duration;
  // Names the end timer and, through the token generator, the stored start and end records, so it
  // has to be unique among events and stay the same while a run is stored.
  std::string eventId;
  // When false, met conditions only activate the event and something else has to start it.
  bool hasAutoStart = false;
  bool isPlayerStarter = false;
  // Counted from the start of the day, not from activation: with 9 hours, an event activated at
  // 07:00 starts at 09:00, and one activated at 11:00 starts at once with 09:00 as its start time.
  foundation::TimeSpanWrapper autoStartWaitDuration;
  bool hasToRecordEnd = false;
  // Takes precedence over hasToRecordEnd when the end is written: the end day is stored as a
  // number instead of a plain true.
  bool hasToRecordEndPerDay = false;
  std::string buttonKey;
  ButtonPos buttonPos = ButtonPos::LeftTab;
  std::string mainPopupKey;
  // The popup switches and keys below are read independently, so a switch turned on without its
  // key leaves an empty key.
  bool hasStartPopup = false;
  bool hasDifferentStartPopup = false;
  std::string startPopupKey;
  bool hasLoseBlockPopup = false;
  std::string loseBlockPopupKey;
  bool hasStartBlockPopup = false;
  std::string startBlockPopupKey;
  bool hasWinBlockPopup = false;
  std::string winBlockPopupKey;
  bool hasReturnMainMenuBlockPopup = false;
  std::string returnMainMenuBlockPopupKey;
  std::string levelExitIconKey;
  std::string levelExitMessage;
  std::string innerStartToken;
  bool hasToTrackProgress = false;
  bool hasDifferentProgressPopup = false;
  std::string progressPopupKey;
  std::string trackerType;
  std::string trackerEventId = "";

  // A per-day end record means nothing without the end record itself: data that asks for it alone is
  // brought back in line.
  void ResetHasToRecordEndPerDay() {
    if (!hasToRecordEnd) hasToRecordEndPerDay = false;
  }

  // The configuration as compact JSON, its members in declaration order.
  virtual std::string ExportConfig() const;
  // The base version ignores the text and changes nothing; from_json is what fills the fields.
  virtual void ImportConfig(const std::string& jsonData);
  // ExportConfig's text as one JSON string value.
  virtual std::string ExportEscapedConfig() const;
};

// A template, so it serves both nlohmann::json, which sorts keys, and ordered_json, where the
// order of these assignments becomes the order in the text.
template <class BasicJsonType>
void to_json(BasicJsonType& json, const BaseLiveOpsEventConfig& c) {
  to_json(json, static_cast<const foundation::ActionConditionConfig&>(c));
  json["duration"] = c.duration;
  json["eventId"] = c.eventId;
  json["hasAutoStart"] = c.hasAutoStart;
  json["isPlayerStarter"] = c.isPlayerStarter;
  json["autoStartWaitDuration"] = c.autoStartWaitDuration;
  json["hasToRecordEnd"] = c.hasToRecordEnd;
  json["hasToRecordEndPerDay"] = c.hasToRecordEndPerDay;
  json["buttonKey"] = c.buttonKey;
  // Written as a number, 0 or 1 for the two bars, matching the int that from_json reads.
  json["buttonPos"] = static_cast<int>(c.buttonPos);
  json["mainPopupKey"] = c.mainPopupKey;
  json["hasStartPopup"] = c.hasStartPopup;
  json["hasDifferentStartPopup"] = c.hasDifferentStartPopup;
  json["startPopupKey"] = c.startPopupKey;
  json["hasLoseBlockPopup"] = c.hasLoseBlockPopup;
  json["loseBlockPopupKey"] = c.loseBlockPopupKey;
  json["hasStartBlockPopup"] = c.hasStartBlockPopup;
  json["startBlockPopupKey"] = c.startBlockPopupKey;
  json["hasWinBlockPopup"] = c.hasWinBlockPopup;
  json["winBlockPopupKey"] = c.winBlockPopupKey;
  json["hasReturnMainMenuBlockPopup"] = c.hasReturnMainMenuBlockPopup;
  json["returnMainMenuBlockPopupKey"] = c.returnMainMenuBlockPopupKey;
  json["levelExitIconKey"] = c.levelExitIconKey;
  json["levelExitMessage"] = c.levelExitMessage;
  json["innerStartToken"] = c.innerStartToken;
  json["hasToTrackProgress"] = c.hasToTrackProgress;
  json["hasDifferentProgressPopup"] = c.hasDifferentProgressPopup;
  json["progressPopupKey"] = c.progressPopupKey;
  json["trackerType"] = c.trackerType;
  json["trackerEventId"] = c.trackerEventId;
}

// Members that are absent or null keep their defaults; a button position is kept as given, so a value
// outside the two bars reaches the button placement, which refuses it.
template <class BasicJsonType>
void from_json(const BasicJsonType& json, BaseLiveOpsEventConfig& c) {
  // Refuses null, arrays and plain values before any field is touched.
  if (!json.is_object()) throw std::invalid_argument("a JSON object was expected for BaseLiveOpsEventConfig");
  from_json(json, static_cast<foundation::ActionConditionConfig&>(c));
  using foundation::JsonSerializationUtility;
  JsonSerializationUtility::ReadMember(json, "duration", c.duration);
  JsonSerializationUtility::ReadMember(json, "eventId", c.eventId);
  JsonSerializationUtility::ReadMember(json, "hasAutoStart", c.hasAutoStart);
  JsonSerializationUtility::ReadMember(json, "isPlayerStarter", c.isPlayerStarter);
  JsonSerializationUtility::ReadMember(json, "autoStartWaitDuration", c.autoStartWaitDuration);
  JsonSerializationUtility::ReadMember(json, "hasToRecordEnd", c.hasToRecordEnd);
  JsonSerializationUtility::ReadMember(json, "hasToRecordEndPerDay", c.hasToRecordEndPerDay);
  JsonSerializationUtility::ReadMember(json, "buttonKey", c.buttonKey);
  // Seeded with the current position so an absent member changes nothing: 1 becomes RightTab, and
  // 7 is kept as 7, which the enum's int underlying type can hold.
  int buttonPos = static_cast<int>(c.buttonPos);
  JsonSerializationUtility::ReadMember(json, "buttonPos", buttonPos);
  c.buttonPos = static_cast<ButtonPos>(buttonPos);
  JsonSerializationUtility::ReadMember(json, "mainPopupKey", c.mainPopupKey);
  JsonSerializationUtility::ReadMember(json, "hasStartPopup", c.hasStartPopup);
  JsonSerializationUtility::ReadMember(json, "hasDifferentStartPopup", c.hasDifferentStartPopup);
  JsonSerializationUtility::ReadMember(json, "startPopupKey", c.startPopupKey);
  JsonSerializationUtility::ReadMember(json, "hasLoseBlockPopup", c.hasLoseBlockPopup);
  JsonSerializationUtility::ReadMember(json, "loseBlockPopupKey", c.loseBlockPopupKey);
  JsonSerializationUtility::ReadMember(json, "hasStartBlockPopup", c.hasStartBlockPopup);
  JsonSerializationUtility::ReadMember(json, "startBlockPopupKey", c.startBlockPopupKey);
  JsonSerializationUtility::ReadMember(json, "hasWinBlockPopup", c.hasWinBlockPopup);
  JsonSerializationUtility::ReadMember(json, "winBlockPopupKey", c.winBlockPopupKey);
  JsonSerializationUtility::ReadMember(json, "hasReturnMainMenuBlockPopup", c.hasReturnMainMenuBlockPopup);
  JsonSerializationUtility::ReadMember(json, "returnMainMenuBlockPopupKey", c.returnMainMenuBlockPopupKey);
  JsonSerializationUtility::ReadMember(json, "levelExitIconKey", c.levelExitIconKey);
  JsonSerializationUtility::ReadMember(json, "levelExitMessage", c.levelExitMessage);
  JsonSerializationUtility::ReadMember(json, "innerStartToken", c.innerStartToken);
  JsonSerializationUtility::ReadMember(json, "hasToTrackProgress", c.hasToTrackProgress);
  JsonSerializationUtility::ReadMember(json, "hasDifferentProgressPopup", c.hasDifferentProgressPopup);
  JsonSerializationUtility::ReadMember(json, "progressPopupKey", c.progressPopupKey);
  JsonSerializationUtility::ReadMember(json, "trackerType", c.trackerType);
  JsonSerializationUtility::ReadMember(json, "trackerEventId", c.trackerEventId);
}

}  // namespace live_ops
