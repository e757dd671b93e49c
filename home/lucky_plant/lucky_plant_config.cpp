/*
 * Chooses the lucky-plant track to play and keeps the player's place on it. Get prefers the remote
 * configuration but accepts it only if IsPlayable agrees, and otherwise loads the built-in asset.
 * Progress is two integers in the preferences store, corrected when read, not when written.
 */
#include "home/lucky_plant/lucky_plant_config.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "online/remote_config/remote_config_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"

namespace home {

bool LuckyPlantConfig::IsPlayable() const {
  return eventDurationInSeconds > 0 && !steps.empty() &&
         std::all_of(steps.begin(), steps.end(), [](const LuckyPlantModel& s) { return s.cost >= 1; });
}

std::string LuckyPlantConfig::ExportConfig() const {
  // An ordered_json keeps keys in the order they were inserted, where a plain json would sort
  // them.
  return nlohmann::ordered_json(*this).dump();
}

std::string LuckyPlantConfig::ExportEscapedConfig() const {
  // Dumping a string as JSON adds the outer quotes and escapes the inner ones: {"a":1} becomes
  // "{\"a\":1}".
  return nlohmann::json(ExportConfig()).dump();
}

std::shared_ptr<const LuckyPlantConfig> LuckyPlantConfig::Get() {
  std::shared_ptr<const LuckyPlantConfig> config;
  if (auto& remote = online::OnlineServices::RemoteConfigManager())
    config = remote->GetRemoteConfig<LuckyPlantConfig>(Key);
  if (config && config->IsPlayable()) return config;
  if (config)
    engine::Debug::LogWarning(
        "The lucky-plant configuration needs a step, steps of at least one point and a cycle that lasts; "
        "the built-in track is played");
  // Returned without the IsPlayable test, so the asset itself has to meet those rules.
  return engine::World::Current().assets().Load<LuckyPlantConfig>(Key);
}

namespace {
engine::PrefsStore& Store() {
  return engine::World::Current().prefs();
}
}  // namespace

int LuckyPlantProgress::ActiveStep(int stepCount) {
  const int step = Store().GetInt(ActiveStepKey, 0);
  // A newly fetched track may have fewer steps than the one the step was saved on: a stored 5
  // against 4 steps reads as 0. The stored value is left as it is.
  return step >= 0 && step < stepCount ? step : 0;
}

bool LuckyPlantProgress::HasActiveStep() {
  // Tells a player with nothing stored from one at step 0, which ActiveStep reports alike.
  return Store().HasKey(ActiveStepKey);
}

int LuckyPlantProgress::Points() {
  return std::max(0, Store().GetInt(PointsKey, 0));
}

void LuckyPlantProgress::SetActiveStep(int step) {
  // Written as given, with no range check, and saved at once.
  Store().SetInt(ActiveStepKey, step);
  Store().Save();
}

void LuckyPlantProgress::SetPoints(int points) {
  Store().SetInt(PointsKey, points);
  Store().Save();
}

}  // namespace home
