#pragma once
#include "online/leaderboard/nakama_leaderboard_manager.h"
#include "online/tournament/nakama_tournament_manager.h"

namespace online {

class NakamaManager;

// The per-domain server wrappers the gateway creates and owns. Those below hold their place for now;
// each gains its operations with its own feature. The leaderboard and tournament wrappers have their
// own folders.

class NakamaGameUpdateChecker {
 public:
  explicit NakamaGameUpdateChecker(NakamaManager& gateway) : _gateway(gateway) {}

 private:
  NakamaManager& _gateway;
};

class NakamaAuthenticationManager {
 public:
  explicit NakamaAuthenticationManager(NakamaManager& gateway) : _gateway(gateway) {}

 private:
  NakamaManager& _gateway;
};

class NakamaShopManager {
 public:
  explicit NakamaShopManager(NakamaManager& gateway) : _gateway(gateway) {}

 private:
  NakamaManager& _gateway;
};

class NakamaGiftCodeManager {
 public:
  explicit NakamaGiftCodeManager(NakamaManager& gateway) : _gateway(gateway) {}

 private:
  NakamaManager& _gateway;
};

}  // namespace online
