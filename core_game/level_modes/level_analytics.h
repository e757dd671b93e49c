#pragma once
#include <string>

namespace core_game {

// The level events go to GameAnalytics, then to Firebase, under the same bare name. Nothing is sent
// while the analytics services are not set up.
void SendLevelEvent(const std::string& eventName);

}  // namespace core_game
