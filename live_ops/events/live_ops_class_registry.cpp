#include "live_ops/events/live_ops_class_registry.h"

#include "live_ops/events/test_liveops_config.h"
#include "online/remote_config/remote_config_class_registry.h"
#include "platform/engine/class_registry.h"

namespace live_ops {

void LiveOpsClassRegistry::RegisterGameClasses() {
  engine::ClassRegistry::Register<IEventConfigLoader, TestConfigLoader>(TestConfigLoader::kClassName);
  online::RemoteConfigClassRegistry::RegisterConfig<TestLiveopsConfig>(TestLiveopsConfig::kClassName);
}

}  // namespace live_ops
