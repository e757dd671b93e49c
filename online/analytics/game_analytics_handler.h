#pragma once
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace online {

// GameAnalytics' bring-up, as a persistent scene object: the first one lives on across scenes, later
// copies remove themselves.
class GameAnalyticsHandler : public engine::Component {
 public:
  static engine::Ref<GameAnalyticsHandler>& Instance();

  // Makes the player data ready and starts GameAnalytics for the player, unless it runs already.
  void Initialize();
  // The start itself, shared with any other part that may be first to start GameAnalytics: once per
  // process, with the player's public id (from `uniqueId`) as the custom user id.
  static void InitializeGameAnalytics(const std::string& uniqueId);

 protected:
  void Awake() override;
};

}  // namespace online
