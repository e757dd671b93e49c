#pragma once
#include <memory>
#include <string>

#include "live_ops/events/i_event_config_loader.h"
#include "online/remote_config/remote_config_manager.h"
#include "online/services/online_services.h"

namespace live_ops {

// A loader that reads its configuration as a remotely configurable class: this run's remote text,
// else the cached one, else the built-in asset at the default key, once this run's fetch has ended.
template <class Config>
class RemoteEventConfigLoader : public IEventConfigLoader {
 public:
  engine::Task<std::shared_ptr<BaseLiveOpsEventConfig>> LoadConfig(std::string defaultKey) override {
    std::shared_ptr<online::RemoteConfigManager> remote = online::OnlineServices::RemoteConfigManager();
    engine::Task<std::shared_ptr<Config>> loading =
        remote->GetRemoteConfigAsync<Config>(std::move(defaultKey));
    std::shared_ptr<Config> config = co_await std::move(loading);
    co_return config;
  }
};

}  // namespace live_ops
