#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"

namespace online {

// Which source holds one configuration class's text, and under which key. Both types are class names
// as data carries them; they only ever resolve through the class registry.
struct RemoteConfigDataModel {
  std::string remoteConfigType;
  std::string remoteCatcherType;
  std::string remoteConfigKey;
};
KASHI_JSON_RECORD(RemoteConfigDataModel, remoteConfigType, remoteCatcherType, remoteConfigKey)

}  // namespace online
