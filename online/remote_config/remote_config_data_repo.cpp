/*
 * Writes the repository's entries out as one serialized text.
 */
#include "online/remote_config/remote_config_data_repo.h"

namespace online {

std::string RemoteConfigDataRepo::ExportConfig() const {
  return foundation::JsonSerializationUtility::Serialize(*this);
}

}  // namespace online
