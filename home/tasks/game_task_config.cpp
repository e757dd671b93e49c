/*
 * Reads the decoration catalogue from JSON. Both readers refuse a value that is not an object,
 * then fill the struct in place, and the repo's TaskConfigs map brings each item through the
 * GameTaskConfig reader.
 */
#include "home/tasks/game_task_config.h"

namespace home {

void from_json(const nlohmann::json& j, GameTaskConfig& v) {
  if (!j.is_object()) throw std::invalid_argument("a JSON object was expected for GameTaskConfig");
  using foundation::JsonSerializationUtility;
  JsonSerializationUtility::ReadMember(j, "InCompleteStateKey", v.InCompleteStateKey);
  JsonSerializationUtility::ReadMember(j, "CompleteStateKey", v.CompleteStateKey);
  JsonSerializationUtility::ReadMember(j, "progressDuration", v.progressDuration);
  // A point is [x, y] or [x, y, z].
  if (auto it = j.find("TaskPosition"); it != j.end() && it->is_array()) {
    const auto& p = *it;
    // Missing coordinates become 0: [3, 5] gives (3, 5, 0) and [] gives the origin. A TaskPosition
    // that is absent or not an array leaves the vector as it was.
    v.TaskPosition = {p.size() > 0 ? p[0].get<float>() : 0.f, p.size() > 1 ? p[1].get<float>() : 0.f,
                      p.size() > 2 ? p[2].get<float>() : 0.f};
  }
  JsonSerializationUtility::ReadMember(j, "TaskEffectModel", v.TaskEffectModel);
  JsonSerializationUtility::ReadMember(j, "sortOrder", v.sortOrder);
}

void from_json(const nlohmann::json& j, GameTaskRepo& v) {
  if (!j.is_object()) throw std::invalid_argument("a JSON object was expected for GameTaskRepo");
  foundation::JsonSerializationUtility::ReadMember(j, "defaultTaskTextureKey", v.defaultTaskTextureKey);
  foundation::JsonSerializationUtility::ReadMember(j, "TaskConfigs", v.TaskConfigs);
}

}  // namespace home
