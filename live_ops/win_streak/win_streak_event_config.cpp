/*
 * Answers lookups in the loaded win streak settings with a plain fallback instead of an exception
 * when an entry is missing, and exports the settings as JSON through the shared serializer.
 */
#include "live_ops/win_streak/win_streak_event_config.h"

namespace live_ops {

namespace {
std::string At(const std::vector<std::string>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : "";
}
}  // namespace

// A miss leaves stepData untouched, so the result must be checked before the data is read.
bool WinStreakEventConfig::TryToGetWinStreakData(int step, WinStreakStepData& stepData) const {
  auto it = winStreakSteps.find(step);
  if (it == winStreakSteps.end()) return false;
  stepData = it->second;
  return true;
}

std::string WinStreakEventConfig::GetAvatarSprite(int index) const {
  return At(avatarSprites, index);
}
std::string WinStreakEventConfig::GetAvatarFrameSprite(int index) const {
  return At(avatarFrameSprites, index);
}

std::string WinStreakEventConfig::ExportConfig() const {
  return foundation::JsonSerializationUtility::Serialize(*this);
}

}  // namespace live_ops
