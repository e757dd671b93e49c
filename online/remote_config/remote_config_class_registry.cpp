/*
 * Registers the configuration classes and sources that remote data may name, and checks whether a
 * text reads as a given class. AddGameClasses only queues a callback, which takes effect at the
 * next RegisterGameClasses. The readers and the queue are function-local statics, made on first
 * use, so callers need not care about static initialization order.
 */
#include "online/remote_config/remote_config_class_registry.h"

#include <utility>

#include "online/ab_test/abtest_config.h"
#include "online/remote_config/firebase_remote_config_catcher.h"
#include "online/remote_config/game_analytics_remote_config_catcher.h"
#include "online/remote_config/nakama_remote_config_catcher.h"

namespace online {

void RemoteConfigClassRegistry::RegisterGameClasses() {
  // The queue is not emptied, so a repeated call runs the callbacks again; each reader is then
  // simply replaced under its name.
  for (const auto& registerClasses : AddedGameClasses()) registerClasses();
  RegisterConfig<AbtestConfig>(AbtestConfig::kClassName);

  // In this order the manager makes its sources.
  RegisterCatcher<FirebaseRemoteConfigCatcher>(FirebaseRemoteConfigCatcher::kClassName);
  RegisterCatcher<GameAnalyticsRemoteConfigCatcher>(GameAnalyticsRemoteConfigCatcher::kClassName);
  RegisterCatcher<NakamaRemoteConfigCatcher>(NakamaRemoteConfigCatcher::kClassName);
}

void RemoteConfigClassRegistry::AddGameClasses(std::function<void()> registerClasses) {
  AddedGameClasses().push_back(std::move(registerClasses));
}

bool RemoteConfigClassRegistry::Fits(const RemoteConfigType& type, std::string_view text) {
  auto reader = Readers().find(type.registeredName);
  if (reader == Readers().end()) return false;
  try {
    return reader->second(text);
  } catch (const std::exception&) {
    // A reader that throws counts as a text that does not fit.
    return false;
  }
}

std::map<std::string, std::function<bool(std::string_view)>>& RemoteConfigClassRegistry::Readers() {
  static std::map<std::string, std::function<bool(std::string_view)>> readers;
  return readers;
}

std::vector<std::function<void()>>& RemoteConfigClassRegistry::AddedGameClasses() {
  static std::vector<std::function<void()>> added;
  return added;
}

}  // namespace online
