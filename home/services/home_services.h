#pragma once
#include <memory>

#include "platform/engine/object.h"

namespace home {
class InShopPlayerDataUpdater;
class PlayerHomeDataUpdater;

// The home screen's scene objects that this layer reads: the same fields MainMenuContainer hands out,
// kept here so that the home screen needs nothing above it. Registered by the main menu; reading them
// makes nothing.
class HomeServices {
 public:
  struct Fields {
    engine::Ref<home::PlayerHomeDataUpdater> playerHomeDataUpdater;
    engine::Ref<home::InShopPlayerDataUpdater> inShopPlayerDataUpdater;
  };

  static engine::Ref<home::PlayerHomeDataUpdater>& PlayerHomeDataUpdater();
  static engine::Ref<home::InShopPlayerDataUpdater>& InShopPlayerDataUpdater();

  // For the composition root: the fields themselves (reading them makes nothing).
  static Fields& Storage();
};

}  // namespace home
