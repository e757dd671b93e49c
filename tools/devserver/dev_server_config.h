#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace devserver {

// A tournament the server keeps, resetting every `period` seconds counted from `epoch` (Unix seconds).
struct TournamentConfig {
  std::string id = "weekly_tournament";
  std::string title = "Weekly tournament";
  int category = 0;
  bool descending = true;
  // Nakama's operator numbers: 1 best, 2 set, 3 increment, 4 decrement.
  int op = 1;
  // Saturday 2024-01-06 00:00 UTC: weeks start on Saturday for the players.
  int64_t epoch = 1704499200;
  int64_t period = 7 * 24 * 3600;
  int maxSize = 1000000;
  int maxNumScore = 1000000;
  bool joinRequired = true;
  // Where the ended period's results are kept for the game (none when either is empty), and how many
  // of its best records they hold.
  std::string resultsCollection = "TournamentResults";
  std::string resultsKey = "weekly_tournament";
  int resultsCount = 100;
};

// The seasonal event as the server runs it: a state object and, once published, a results object, both
// owned by no account and readable by every player. The names are the game's shipped ones.
struct YaldaEventSettings {
  // Days from the server's clock at start to the event's end; below 0 the server holds no event.
  int runningDays = -1;
  std::string collection = "YaldaEvent";
  std::string stateKey = "YaldaRemoteData";
  std::string resultsKey = "YaldaResults";
  std::string leaderboardId = "yalda_event";
  // How many of the board's best records the results list.
  int resultsCount = 5;
};

struct DevServerConfig {
  // Clients authenticate with it as the Basic-auth user name; never logged.
  std::string serverKey = "defaultkey";
  // Empty: an in-memory database that lives as long as the server.
  std::string dbPath;
  std::chrono::seconds tokenLifetime{60};
  std::chrono::seconds refreshLifetime{3600};
  // Guards the /devserver/ test-control routes; empty switches them off.
  std::string adminKey;
  // Printed to stderr, one line per request, in the request log's redacted form.
  bool verbose = false;

  // "get_update_versions": build numbers as decimal text, the way the game reads them.
  std::string forceUpdateVersion = "0";
  std::string optionalUpdateVersion = "0";

  // "validate_myket_purchase": the verdict per product id, else the default.
  bool purchaseValidByDefault = true;
  std::map<std::string, bool> purchaseVerdicts;

  // "delete_gift_code" removes the code's object from this collection of system-owned objects.
  std::string giftCodeCollection = "GiftCode";

  // The one-time code every phone verification expects, as no SMS is ever sent; never logged.
  std::string otpCode = "12345";
  std::chrono::seconds otpLifetime{300};
  std::chrono::seconds otpRetry{120};
  // Linking a number attaches it to the caller's own account, as some servers do, instead of making an
  // account for it: the answer then names the account the device already logs in to.
  bool linkNumberToCaller = false;
  // Non-empty: linking a number attaches it to the account this device id logs in to (made when there is
  // none yet), as a server that keeps accounts by number apart from the used-number list does. The
  // answer then names an account that may hold progress of its own.
  std::string linkNumberToDevice;

  std::vector<TournamentConfig> tournaments{TournamentConfig{}};

  YaldaEventSettings yalda;
};

}  // namespace devserver
