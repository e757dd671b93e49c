#pragma once
#include <string>

namespace online {

// A feature's event as most features report it: to GameAnalytics, then the same to Firebase, under the
// bare name. Nothing is sent while the analytics services are not set up.
void SendToGameAnalyticsAndFirebase(const std::string& eventName);

}  // namespace online
