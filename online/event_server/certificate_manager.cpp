/*
 * Puts the given CA file path into otherwise default HTTP settings for the event client.
 */
#include "online/event_server/certificate_manager.h"

namespace online::event_server {

platform::net::HttpSettings CertificateManager::Settings(const std::string& extraCaFile) {
  platform::net::HttpSettings settings;
  settings.extraCaFile = extraCaFile;
  return settings;
}

}  // namespace online::event_server
