/*
 * Turns an event's configuration into JSON text; the escaped form quotes whatever the virtual
 * ExportConfig returns, so a derived override's text is used.
 */
#include "live_ops/events/base_live_ops_event_config.h"

namespace live_ops {

std::string BaseLiveOpsEventConfig::ExportConfig() const {
  return foundation::JsonSerializationUtility::Serialize(*this);
}

void BaseLiveOpsEventConfig::ImportConfig(const std::string&) {}

std::string BaseLiveOpsEventConfig::ExportEscapedConfig() const {
  return nlohmann::json(ExportConfig()).dump();
}

}  // namespace live_ops
