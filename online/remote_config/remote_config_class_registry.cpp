#include "online/remote_config/remote_config_class_registry.h"

#include "core_game/model/game_config.h"
#include "online/ab_test/abtest_config.h"
#include "online/remote_config/firebase_remote_config_catcher.h"
#include "online/remote_config/game_analytics_remote_config_catcher.h"
#include "online/remote_config/nakama_remote_config_catcher.h"

namespace online {

void RemoteConfigClassRegistry::RegisterGameClasses() {
  RegisterConfig<core_game::GameConfig>("Features.CoreGame.Script.Model.GameConfig");
  RegisterConfig<AbtestConfig>(AbtestConfig::kClassName);

  // In this order the manager makes its sources.
  RegisterCatcher<FirebaseRemoteConfigCatcher>(FirebaseRemoteConfigCatcher::kClassName);
  RegisterCatcher<GameAnalyticsRemoteConfigCatcher>(GameAnalyticsRemoteConfigCatcher::kClassName);
  RegisterCatcher<NakamaRemoteConfigCatcher>(NakamaRemoteConfigCatcher::kClassName);
}

bool RemoteConfigClassRegistry::Fits(const RemoteConfigType& type, std::string_view text) {
  auto reader = Readers().find(type.registeredName);
  if (reader == Readers().end()) return false;
  try {
    return reader->second(text);
  } catch (const std::exception&) {
    return false;
  }
}

std::map<std::string, std::function<bool(std::string_view)>>& RemoteConfigClassRegistry::Readers() {
  static std::map<std::string, std::function<bool(std::string_view)>> readers;
  return readers;
}

}  // namespace online
