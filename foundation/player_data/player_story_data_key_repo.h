/*
 * Maps the kinds of story progress to preference keys, with the enum, the text names and the JSON
 * record arranged as in the other key repos.
 */
#pragma once
#include <array>
#include <map>
#include <string>

#include "foundation/player_data/data_key_collection.h"
#include "foundation/utils/enum_utils.h"

namespace foundation {
enum class PlayerStoryDataType {
  TaskScenario = 0,
  ActiveTaskScenarioRoom = 1,
  TaskScenarioIntroScenario = 2,
  TaskScenarioOutroScenario = 3
};
}  // namespace foundation

template <>
struct foundation::EnumTraits<foundation::PlayerStoryDataType> {
  using E = PlayerStoryDataType;
  // These four texts must stay distinct, since a text shared by two kinds could not be turned back
  // into one of them.
  static constexpr std::array entries{
      EnumEntry<E>{E::TaskScenario, "TaskScenario"},
      EnumEntry<E>{E::ActiveTaskScenarioRoom, "ActiveTaskScenarioRoom"},
      EnumEntry<E>{E::TaskScenarioIntroScenario, "TaskScenarioIntroScenario"},
      EnumEntry<E>{E::TaskScenarioOutroScenario, "TaskScenarioOutroScenario"}};
};

namespace foundation {

// Which preference key holds each story value (configuration asset "PlayerStoryDataKeyRepo").
struct PlayerStoryDataKeyRepo {
  // Holds only the names of the preference keys; the progress itself is not kept here.
  std::map<PlayerStoryDataType, std::string> PlayerStoryDataKeyCollection;
};
KASHI_DATA_KEY_REPO_JSON(PlayerStoryDataKeyRepo, PlayerStoryDataKeyCollection)

}  // namespace foundation
