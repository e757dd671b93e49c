/*
 * Fills a room task from JSON one member at a time; the room record that holds the tasks relies on
 * this function when it is read.
 */
#include "foundation/player_data/game_task_scenario_repo.h"

namespace foundation {

void from_json(const nlohmann::json& j, GameTaskScenarioModel& v) {
  if (!j.is_object()) throw std::invalid_argument("a JSON object was expected for GameTaskScenarioModel");
  JsonSerializationUtility::ReadMember(j, "Cost", v.Cost);
  JsonSerializationUtility::ReadMember(j, "IconKey", v.IconKey);
  // Only an array of exactly two entries sets the position: [540, 960] becomes (540, 960), while
  // [540] or a missing member leaves the old value in place.
  if (auto it = j.find("TaskScenarioButtonPos"); it != j.end() && it->is_array() && it->size() == 2)
    v.TaskScenarioButtonPos = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  JsonSerializationUtility::ReadMember(j, "dependentTaskScenarioNumbers", v.dependentTaskScenarioNumbers);
  JsonSerializationUtility::ReadMember(j, "ActsPairDatas", v.ActsPairDatas);
}

}  // namespace foundation
