/*
 * Defines an event configuration that adds no field to the base one, with JSON hooks that forward
 * to the base and a loader that fetches it through remote configuration.
 */
#pragma once
#include "live_ops/events/base_live_ops_event_config.h"
#include "live_ops/events/remote_event_config_loader.h"

namespace live_ops {

// An event with nothing of its own, for trying the framework without a real event.
struct TestLiveopsConfig : BaseLiveOpsEventConfig {
  static constexpr const char* kClassName =
      "Features.LiveOpsEvents.CommonSystem.Script.Model.Test.TestLiveopsConfig";
  std::string ExportConfig() const override { return foundation::JsonSerializationUtility::Serialize(*this); }
};

template <class BasicJsonType>
void to_json(BasicJsonType& json, const TestLiveopsConfig& c) {
  // The cast picks the base overload; without it the call would resolve to this same function and
  // recurse without end.
  to_json(json, static_cast<const BaseLiveOpsEventConfig&>(c));
}
template <class BasicJsonType>
void from_json(const BasicJsonType& json, TestLiveopsConfig& c) {
  from_json(json, static_cast<BaseLiveOpsEventConfig&>(c));
}

class TestConfigLoader : public RemoteEventConfigLoader<TestLiveopsConfig> {
 public:
  static constexpr const char* kClassName =
      "Features.LiveOpsEvents.CommonSystem.Script.Model.Test.TestConfigLoader";
};

}  // namespace live_ops
