#pragma once
#include "online/leaderboard/nakama_leaderboard_manager.h"
#include "online/nakama/nakama_gift_code_manager.h"
#include "online/shop/nakama_shop_manager.h"
#include "online/tournament/nakama_tournament_manager.h"
#include "online/update/nakama_game_update_checker.h"

namespace online {

class NakamaManager;

// The per-domain server wrappers the gateway creates and owns. The one below holds its place for now
// and gains its operations with its own feature; the others have their own files.

class NakamaAuthenticationManager {
 public:
  explicit NakamaAuthenticationManager(NakamaManager& gateway) : _gateway(gateway) {}

 private:
  NakamaManager& _gateway;
};

}  // namespace online
