/*
 * Ties class names that can appear in data to the C++ types built for them. Each event registers
 * twice: its loader under the IEventConfigLoader interface, and its configuration with the remote
 * configuration registry. EventActivatorRepo entries name loaders, so an event needs its loader
 * registered before that name can be resolved.
 */
#include "live_ops/events/live_ops_class_registry.h"

#include "live_ops/events/duel_event_config.h"
#include "live_ops/events/test_liveops_config.h"
#include "live_ops/hourly_advertisement/hourly_advertisement_config.h"
#include "live_ops/special_offer/special_offer_config.h"
#include "live_ops/shop_race/race_event_config.h"
#include "live_ops/win_streak/win_streak_event_config.h"
#include "live_ops/yalda/yalda_event_config.h"
#include "online/remote_config/remote_config_class_registry.h"
#include "platform/engine/class_registry.h"

namespace live_ops {

void LiveOpsClassRegistry::RegisterGameClasses() {
  engine::ClassRegistry::Register<IEventConfigLoader, TestConfigLoader>(TestConfigLoader::kClassName);
  online::RemoteConfigClassRegistry::RegisterConfig<TestLiveopsConfig>(TestLiveopsConfig::kClassName);
  // Type and name come from the same class in each call; mixing two classes would build the wrong
  // one for a name.
  engine::ClassRegistry::Register<IEventConfigLoader, WinStreakConfigLoader>(
      WinStreakConfigLoader::kClassName);
  online::RemoteConfigClassRegistry::RegisterConfig<WinStreakEventConfig>(WinStreakEventConfig::kClassName);
  engine::ClassRegistry::Register<IEventConfigLoader, DuelConfigLoader>(DuelConfigLoader::kClassName);
  online::RemoteConfigClassRegistry::RegisterConfig<DuelEventConfig>(DuelEventConfig::kClassName);
  engine::ClassRegistry::Register<IEventConfigLoader, HourlyAdvertisementConfigLoader>(
      HourlyAdvertisementConfigLoader::kClassName);
  online::RemoteConfigClassRegistry::RegisterConfig<HourlyAdvertisementConfig>(
      HourlyAdvertisementConfig::kClassName);
  engine::ClassRegistry::Register<IEventConfigLoader, SpecialOfferConfigLoader>(
      SpecialOfferConfigLoader::kClassName);
  online::RemoteConfigClassRegistry::RegisterConfig<SpecialOfferConfig>(SpecialOfferConfig::kClassName);
  engine::ClassRegistry::Register<IEventConfigLoader, RaceEventConfigLoader>(
      RaceEventConfigLoader::kClassName);
  // The race registers RaceEventConfigRepo as its configuration type, although the header is named
  // race_event_config.h.
  online::RemoteConfigClassRegistry::RegisterConfig<RaceEventConfigRepo>(RaceEventConfigRepo::kClassName);
  engine::ClassRegistry::Register<IEventConfigLoader, YaldaConfigLoader>(YaldaConfigLoader::kClassName);
  online::RemoteConfigClassRegistry::RegisterConfig<YaldaEventConfig>(YaldaEventConfig::kClassName);
}

}  // namespace live_ops
