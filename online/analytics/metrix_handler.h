#pragma once
#include <string>

namespace online {

// Metrix's reports as plain calls.
class MetrixHandler {
 public:
  // Metrix's custom user id becomes the player's public id (never the unique id, which is a login
  // credential). A failure is logged at information level.
  static void RegisterUser();
  static void SendEvent(const std::string& name);
  static void SendRevenueEvent(const std::string& name, float revenue, int currencyCode);
};

}  // namespace online
