#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "tools/devserver/accounts.h"
#include "tools/devserver/clock.h"
#include "tools/devserver/database.h"
#include "tools/devserver/dev_server_config.h"
#include "tools/devserver/leaderboards.h"
#include "tools/devserver/storage_objects.h"

namespace devserver {

// Who calls a procedure: always taken from the session, whatever ids the payload names.
struct Caller {
  std::string userId;
  std::string username;
};

// The game's own server procedures, by id. Each reads its JSON payload and answers JSON; a refusal the
// game expects to read (a false "Result", a status member) is an answer, a malformed call an ApiError.
class GameProcedures {
 public:
  GameProcedures(const DevServerConfig& config, Database& db, const Clock& clock, Accounts& accounts,
                 StorageObjects& storage, Leaderboards& leaderboards);

  // Ids compare without regard to case, as Nakama registers them lower-cased.
  bool Has(std::string_view id) const;
  std::string Call(std::string_view id, const Caller& caller, const std::string& payload);

  // The server's per-player demand that the device download its cloud copy again.
  void SetShouldFetchData(const std::string& userId, bool value);
  // For tests, which play the SMS: the newest live code sent to the number.
  std::optional<std::string> PendingOneTimeCode(const std::string& phone);

 private:
  using Procedure = nlohmann::json (GameProcedures::*)(const Caller&, const nlohmann::json&);
  static const std::map<std::string, Procedure>& Table();

  nlohmann::json ServerUnixTime(const Caller&, const nlohmann::json&);
  nlohmann::json ShouldFetchData(const Caller&, const nlohmann::json&);
  nlohmann::json WriteGameDataModel(const Caller&, const nlohmann::json&);
  nlohmann::json UpdateVersions(const Caller&, const nlohmann::json&);
  nlohmann::json ValidatePurchase(const Caller&, const nlohmann::json&);
  nlohmann::json DeleteGiftCode(const Caller&, const nlohmann::json&);
  nlohmann::json CreateLeaderboard(const Caller&, const nlohmann::json&);
  nlohmann::json DeleteLeaderboard(const Caller&, const nlohmann::json&);
  nlohmann::json WriteTournamentRecord(const Caller&, const nlohmann::json&);
  nlohmann::json JoinTournament(const Caller&, const nlohmann::json&);
  nlohmann::json CreateWeeklyTournament(const Caller&, const nlohmann::json&);
  nlohmann::json SendPhoneVerification(const Caller&, const nlohmann::json&);
  nlohmann::json IsUsedNumber(const Caller&, const nlohmann::json&);
  nlohmann::json VerifyAndSetNumber(const Caller&, const nlohmann::json&);
  nlohmann::json VerifyAndGetAccount(const Caller&, const nlohmann::json&);
  nlohmann::json TransferReferral(const Caller&, const nlohmann::json&);
  nlohmann::json DeleteAccount(const Caller&, const nlohmann::json&);
  nlohmann::json MyReferralCode(const Caller&, const nlohmann::json&);
  nlohmann::json ClaimAsReferrer(const Caller&, const nlohmann::json&);
  nlohmann::json HasClaimedReferred(const Caller&, const nlohmann::json&);
  nlohmann::json ClaimAsReferred(const Caller&, const nlohmann::json&);

  nlohmann::json TournamentWrite(const Caller& caller, const nlohmann::json& payload);
  // True when `code` is the live one-time code `caller` asked for on `phone`; a match uses it up.
  bool CheckOneTimeCode(const std::string& phone, const std::string& callerId, const std::string& code);
  std::string PredecessorOf(const std::string& userId);
  std::string ReferralCodeOf(const std::string& userId);

  const DevServerConfig& _config;
  Database& _db;
  const Clock& _clock;
  Accounts& _accounts;
  StorageObjects& _storage;
  Leaderboards& _leaderboards;
};

}  // namespace devserver
