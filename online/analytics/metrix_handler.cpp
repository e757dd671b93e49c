/*
 * Wraps the Metrix SDK calls for the user id, events and revenue. RegisterUser catches standard
 * exceptions itself, while the two sends let them out to the caller, such as AnalyticsWrapper's
 * guard.
 */
#include "online/analytics/metrix_handler.h"

#include <exception>

#include "online/analytics/player_public_id.h"
#include "platform/engine/log.h"
#include "platform/services/analytics/metrix_sdk.h"

namespace online {

void MetrixHandler::RegisterUser() {
  try {
    // PlayerPublicId runs inside the try as well, so a standard exception from reading the player
    // data is also logged rather than thrown.
    platform::MetrixSdk::Shared().SetUserId(PlayerPublicId());
  } catch (const std::exception& error) {
    engine::Debug::Log(std::string("Metrix user registration failed: ") + error.what());
  }
}

void MetrixHandler::SendEvent(const std::string& name) {
  platform::MetrixSdk::Shared().NewEvent(name);
}

void MetrixHandler::SendRevenueEvent(const std::string& name, float revenue, int currencyCode) {
  platform::MetrixSdk::Shared().NewRevenue(name, revenue, currencyCode);
}

}  // namespace online
