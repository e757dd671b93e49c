#pragma once
#include <optional>
#include <string>

#include "online/remote_config/i_remote_config_catcher.h"

namespace online {

// Configuration texts kept by the game server as storage objects owned by no account. It makes no
// reachability test of its own: the manager asks it only after a healthy server check.
class NakamaRemoteConfigCatcher : public IRemoteConfigCatcher {
 public:
  static constexpr const char* CollectionName = "RemoteConfig";
  static constexpr const char* kClassName = "Features.RemoteConfig.Script.Logic.NakamaRemoteConfigCatcher";

  engine::Task<std::optional<std::string>> Catch(std::string key) override;
};

}  // namespace online
