#pragma once

namespace online {

class NakamaManager;

// The per-domain server wrappers the gateway creates and owns. These hold their place for now; each
// gains its operations with its own feature.

class NakamaLeaderboardManager {
 public:
  explicit NakamaLeaderboardManager(NakamaManager& gateway) : _gateway(gateway) {}

 private:
  NakamaManager& _gateway;
};

class NakamaGameUpdateChecker {
 public:
  explicit NakamaGameUpdateChecker(NakamaManager& gateway) : _gateway(gateway) {}

 private:
  NakamaManager& _gateway;
};

class NakamaTournamentManager {
 public:
  explicit NakamaTournamentManager(NakamaManager& gateway) : _gateway(gateway) {}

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
