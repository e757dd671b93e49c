/*
 * Answers the game's remote procedures: the name is looked up in a table of member functions, the
 * payload is parsed as a JSON object, and the method's result goes back as JSON text. Lasting
 * state is in the database. Public and procedure methods that query it take its lock or a
 * transaction, while the small helpers they call rely on the one already held. Linking a phone
 * takes a code request first, then a call that checks the code and uses it up; the link may record
 * a predecessor account, which referral transfer and account deletion later depend on. Some
 * refusals are ordinary answers, others are thrown as ApiError.
 */
#include "tools/devserver/game_procedures.h"

#include <algorithm>
#include <cctype>

#include "tools/devserver/api_error.h"
#include "tools/devserver/crypto.h"
#include "tools/devserver/schema.h"

namespace devserver {
namespace {

using nlohmann::json;

// Seconds from 0001-01-01 to 1970-01-01: the game keeps its clocks in 100-ns ticks from year 1.
constexpr int64_t kUnixEpochSeconds = 62135596800;
// Counts misses per number and requester. The fifth wrong code brings the count to 5, and from
// then on even the right code is refused until a new one is sent.
constexpr int kMaxOneTimeCodeAttempts = 5;

std::string Lower(std::string_view text) {
  std::string out(text);
  // Taking the character as unsigned matters because tolower is undefined for negative values,
  // which bytes outside ASCII have where char is signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// A missing field and one of another type both come back empty, so callers need only one test: an
// id sent as the number 5 is treated as not sent.
std::string Str(const json& payload, const char* key) {
  auto it = payload.find(key);
  return it != payload.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns an optional because 0 is a valid value, such as a score of 0, and must differ from a
// missing one. The number 3.5 and the text "3" are both refused.
std::optional<int64_t> Int(const json& payload, const char* key) {
  auto it = payload.find(key);
  if (it == payload.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int64_t>();
}

// Broken text gives a discarded value in place of an exception, and that is not an object either.
bool IsJsonObjectText(const std::string& text) {
  return json::parse(text, nullptr, false).is_object();
}

// Digits with an optional leading '+', the way players type their mobile number; empty when it is not one.
std::string NormalizePhone(std::string phone) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  phone.erase(phone.begin(), std::find_if(phone.begin(), phone.end(), notSpace));
  // Searching from the back and taking base() gives the position just after the last character
  // that is not a space, so only the trailing spaces go.
  phone.erase(std::find_if(phone.rbegin(), phone.rend(), notSpace).base(), phone.end());
  // Counts the length without a leading plus: "+1234567" has 8 characters but 7 digits, the
  // shortest number accepted.
  size_t digits = phone.size() - (phone.rfind('+', 0) == 0 ? 1 : 0);
  // The character check starts behind the plus, at index 1 or 0, so a second plus or a space
  // inside the number makes it invalid. The plus is kept in the result, so the same digits with
  // and without it are two different numbers to the tables.
  if (digits < 7 || digits > 15 ||
      phone.find_first_not_of("0123456789", phone.size() - digits) != std::string::npos) {
    return {};
  }
  return phone;
}

// "UserId" carries a device id here, the value a client logs in with, and not the account's id.
// Callers pass it empty when it must not be revealed.
json LinkedAccount(const std::string& deviceId, const std::string& phone) {
  return {{"UserId", deviceId}, {"PhoneNumber", phone}, {"Email", ""}};
}

// True means descending, which is also the default for an empty text. An unknown word gives
// nullopt, so the caller can refuse it.
std::optional<bool> ParseSortOrder(std::string text) {
  text = Lower(text);
  if (text.empty() || text == "desc" || text == "descending" || text == "1") return true;
  if (text == "asc" || text == "ascending" || text == "0") return false;
  return std::nullopt;
}

// Only an empty text falls back on best; a misspelled operator gives nullopt and is not silently
// replaced.
std::optional<Operator> ParseOperator(std::string text) {
  text = Lower(text);
  if (text.empty() || text == "best") return Operator::kBest;
  if (text == "set") return Operator::kSet;
  if (text == "incr" || text == "increment") return Operator::kIncrement;
  if (text == "decr" || text == "decrement") return Operator::kDecrement;
  return std::nullopt;
}

}  // namespace

GameProcedures::GameProcedures(const DevServerConfig& config, Database& db, const Clock& clock,
                               Accounts& accounts, StorageObjects& storage, Leaderboards& leaderboards)
    : _config(config),
      _db(db),
      _clock(clock),
      _accounts(accounts),
      _storage(storage),
      _leaderboards(leaderboards) {}

// The map is built on first use and then shared; the language makes that safe across threads. Keys
// must be lower case, because both lookups lower the requested name first and would never find an
// entry with a capital.
const std::map<std::string, GameProcedures::Procedure>& GameProcedures::Table() {
  static const std::map<std::string, Procedure> table = {
      {"get_server_unix_time", &GameProcedures::ServerUnixTime},
      {"should_fetch_data", &GameProcedures::ShouldFetchData},
      {"write_game_data_model", &GameProcedures::WriteGameDataModel},
      {"get_update_versions", &GameProcedures::UpdateVersions},
      {"validate_myket_purchase", &GameProcedures::ValidatePurchase},
      {"delete_gift_code", &GameProcedures::DeleteGiftCode},
      {"create_leaderboard", &GameProcedures::CreateLeaderboard},
      {"delete_leaderboard", &GameProcedures::DeleteLeaderboard},
      {"write_tournament_record", &GameProcedures::WriteTournamentRecord},
      {"join_tournament_rpc", &GameProcedures::JoinTournament},
      {"create_weekly_tournament", &GameProcedures::CreateWeeklyTournament},
      {"send-phone-number-varification", &GameProcedures::SendPhoneVerification},
      {"is_used_number", &GameProcedures::IsUsedNumber},
      {"varify-phonenumber-and-set-number-to-account-data", &GameProcedures::VerifyAndSetNumber},
      {"varify-phonenumber-and-get-account-data", &GameProcedures::VerifyAndGetAccount},
      {"transfer_referral_model", &GameProcedures::TransferReferral},
      {"delete_account", &GameProcedures::DeleteAccount},
      {"get_my_referral_code", &GameProcedures::MyReferralCode},
      {"claim_reward_as_referrer", &GameProcedures::ClaimAsReferrer},
      {"has_claimed_referred", &GameProcedures::HasClaimedReferred},
      {"claim_reward_as_referred", &GameProcedures::ClaimAsReferred},
  };
  return table;
}

bool GameProcedures::Has(std::string_view id) const {
  return Table().count(Lower(id)) > 0;
}

std::string GameProcedures::Call(std::string_view id, const Caller& caller, const std::string& payload) {
  auto it = Table().find(Lower(id));
  if (it == Table().end()) throw ApiError(Code::kNotFound, "RPC function not found");
  // An empty payload counts as an empty object, so procedures without arguments can be called with
  // nothing. Any other text must be an object: an array, a bare number or broken JSON is refused.
  json input = json::object();
  if (!payload.empty()) {
    input = json::parse(payload, nullptr, false);
    if (!input.is_object()) throw ApiError(Code::kInvalidArgument, "Payload must be a JSON object.");
  }
  // Calls the member function found in the table on this object. An ApiError thrown inside passes
  // on to whoever called Call.
  return (this->*(it->second))(caller, input).dump();
}

void GameProcedures::SetShouldFetchData(const std::string& userId, bool value) {
  auto lock = _db.Lock();
  // The first write for a user inserts a row and later ones update it, so repeating the call is
  // harmless.
  _db.Run(
      "INSERT INTO game_data (user_id, should_fetch) VALUES (?, ?) "
      "ON CONFLICT (user_id) DO UPDATE SET should_fetch = excluded.should_fetch",
      userId, value);
}

std::optional<std::string> GameProcedures::PendingOneTimeCode(const std::string& phone) {
  auto lock = _db.Lock();
  // Several requesters can hold a code for the same number, so the one that expires last is taken.
  // A code is no longer returned from its expiry second on.
  auto row = _db.Query("SELECT code FROM otps WHERE phone = ? AND expires > ? ORDER BY expires DESC LIMIT 1",
                       NormalizePhone(phone), _clock.NowSeconds());
  if (!row.Step()) return std::nullopt;
  return row.Text(0);
}

json GameProcedures::ServerUnixTime(const Caller&, const json&) {
  // The game reads this as 100-ns ticks since 0001-01-01 UTC, despite the procedure's name.
  return {{"server_time", _clock.NowMicros() * 10 + kUnixEpochSeconds * 10'000'000}};
}

json GameProcedures::ShouldFetchData(const Caller& caller, const json&) {
  auto lock = _db.Lock();
  auto row = _db.Query("SELECT should_fetch FROM game_data WHERE user_id = ?", caller.userId);
  // A user with no row yet gets false, since the value is read only when Step found one.
  bool shouldFetch = row.Step() && row.Int(0) != 0;
  return {{"status", 200}, {"message", ""}, {"gameDataModel", {{"shouldFetchData", shouldFetch}}}};
}

json GameProcedures::WriteGameDataModel(const Caller& caller, const json& payload) {
  // The model is JSON text inside the JSON payload, so it is parsed a second time. A missing
  // "data" reads as empty text, which does not parse and ends in the 400 below.
  auto model = json::parse(Str(payload, "data"), nullptr, false);
  if (!model.is_object() || !model.contains("shouldFetchData") || !model["shouldFetchData"].is_boolean()) {
    return {{"status", 400}, {"message", "data must be the JSON text of a game data model"}};
  }
  SetShouldFetchData(caller.userId, model["shouldFetchData"].get<bool>());
  return {{"status", 200}, {"message", ""}};
}

json GameProcedures::UpdateVersions(const Caller&, const json&) {
  return {{"bundleVersionUpdate", _config.optionalUpdateVersion},
          {"bundleVersionForceUpdate", _config.forceUpdateVersion}};
}

json GameProcedures::ValidatePurchase(const Caller& caller, const json& payload) {
  std::string token = Str(payload, "PurchaseToken");
  std::string product = Str(payload, "ProductId");
  if (token.empty() || product.empty())
    return {{"Result", false}, {"Description", "purchase token and product required"}};
  // The lookup and the insert belong together: otherwise two requests with the same token could
  // both find it unused.
  Transaction tx(_db);
  auto seen = _db.Query("SELECT user_id, product_id, valid FROM purchases WHERE token = ?", token);
  if (seen.Step()) {
    // A store token buys once: asking again for the same purchase repeats its verdict, anyone else is
    // refused.
    bool same = seen.Text(0) == caller.userId && seen.Text(1) == product;
    // The stored verdict is repeated, not worked out again, so a purchase once judged invalid
    // stays invalid even if the configured verdict has changed since.
    return {{"Result", same && seen.Int(2) != 0},
            {"Description", same ? "already validated" : "token already used"}};
  }
  // A verdict listed for the product wins over the default, so a product listed as false is
  // refused even when purchases are valid by default.
  auto verdict = _config.purchaseVerdicts.find(product);
  bool valid = verdict != _config.purchaseVerdicts.end() ? verdict->second : _config.purchaseValidByDefault;
  _db.Run("INSERT INTO purchases (token, user_id, product_id, valid) VALUES (?, ?, ?, ?)", token,
          caller.userId, product, valid);
  tx.Commit();
  return {{"Result", valid}, {"Description", valid ? "valid" : "invalid"}};
}

json GameProcedures::DeleteGiftCode(const Caller&, const json& payload) {
  std::string code = Str(payload, "collectionKey");
  if (code.empty()) return {{"status", 400}};
  // Held across both calls because Changes reports on the latest statement, and a write from
  // another thread in between would alter the count.
  auto lock = _db.Lock();
  // Matching the system user as owner spares a player's own object that has the same collection
  // and key.
  _db.Run("DELETE FROM storage WHERE collection = ? AND key = ? AND user_id = ?", _config.giftCodeCollection,
          code, kSystemUserId);
  return {{"status", _db.Changes() > 0 ? 200 : 404}};
}

json GameProcedures::CreateLeaderboard(const Caller& caller, const json& payload) {
  LeaderboardSettings settings;
  settings.id = Str(payload, "id");
  auto descending = ParseSortOrder(Str(payload, "sort_order"));
  auto op = ParseOperator(Str(payload, "operator"));
  // Empty sort order and operator have defaults, so only an empty id or an unrecognised word leads
  // to this error.
  if (settings.id.empty() || !descending || !op) {
    throw ApiError(Code::kInvalidArgument,
                   "id, sort_order (asc/desc) and operator (best/set/incr/decr) required");
  }
  settings.descending = *descending;
  settings.op = *op;
  settings.resetSchedule = Str(payload, "reset_schedule");
  auto ranks = payload.find("enable_ranks");
  // Ranks are off only for an explicit false; a missing field or one that is not a boolean leaves
  // them on.
  settings.enableRanks = ranks == payload.end() || !ranks->is_boolean() || ranks->get<bool>();
  settings.creatorId = caller.userId;
  bool created = _leaderboards.Create(settings);
  // A leaderboard that already exists counts as success, so the call can be repeated; only the
  // message tells the two cases apart.
  return {{"success", true}, {"message", created ? "created" : "already exists"}};
}

json GameProcedures::DeleteLeaderboard(const Caller& caller, const json& payload) {
  // The answer below is success without a test, so a refused deletion can only show as an
  // exception from here.
  _leaderboards.Delete(Str(payload, "id"), caller.userId);
  return {{"success", true}, {"message", "deleted"}};
}

json GameProcedures::TournamentWrite(const Caller& caller, const json& payload) {
  std::string id = Str(payload, "tournamentId");
  auto score = Int(payload, "score");
  std::string metadata = Str(payload, "metadata");
  // A score of 0 is accepted. The score has to be present even when the player only wants to join,
  // as both tournament procedures come through here.
  if (id.empty() || !score || *score < 0)
    return {{"success", false}, {"message", "tournamentId and a score >= 0 required"}};
  if (!metadata.empty() && !IsJsonObjectText(metadata)) {
    return {{"success", false}, {"message", "metadata must be the JSON text of an object"}};
  }
  try {
    // The server writes for the session's player; the payload's userId and username are only echoes.
    Transaction tx(_db);
    // Both procedures enter the player on the way, so a first score never fails for want of a join.
    _leaderboards.Join(id, caller.userId, caller.username);
    _leaderboards.WriteTournament(id, caller.userId, caller.username,
                                  {*score, 0, metadata, Operator::kNoOverride}, true);
    // If either call above throws, this is never reached, so a join made just before a refused
    // score is not kept. The error then becomes an ordinary answer with its message.
    tx.Commit();
  } catch (const ApiError& error) {
    return {{"success", false}, {"message", error.what()}};
  }
  return {{"success", true}, {"message", ""}};
}

json GameProcedures::WriteTournamentRecord(const Caller& caller, const json& payload) {
  return TournamentWrite(caller, payload);
}

// Joining takes the same path as writing a score, so it also records one and is refused without
// it.
json GameProcedures::JoinTournament(const Caller& caller, const json& payload) {
  return TournamentWrite(caller, payload);
}

json GameProcedures::CreateWeeklyTournament(const Caller&, const json&) {
  bool created = false;
  // The operator does not short-circuit, so every tournament is ensured even after one was
  // created; a single new one is enough for "created".
  for (const auto& tournament : _config.tournaments) created |= _leaderboards.EnsureTournament(tournament);
  return {{"success", true}, {"message", created ? "created" : "already exists"}};
}

// Runs inside the caller's transaction, and the caller must commit even when this returns false,
// or the counted miss would be lost. Codes belong to a number and a requester together, so a code
// one player asked for does not verify another.
bool GameProcedures::CheckOneTimeCode(const std::string& phone, const std::string& callerId,
                                      const std::string& code) {
  auto row = _db.Query("SELECT code, expires, attempts FROM otps WHERE phone = ? AND requester_id = ?", phone,
                       callerId);
  // No code, an expired one and too many misses are all refused before the comparison, and none of
  // them adds to the count.
  if (!row.Step() || row.Int(1) <= _clock.NowSeconds() || row.Int(2) >= kMaxOneTimeCodeAttempts) return false;
  // Sending no code at all counts as a miss too.
  if (code.empty() || !ConstantTimeEquals(row.Text(0), code)) {
    _db.Run("UPDATE otps SET attempts = attempts + 1 WHERE phone = ? AND requester_id = ?", phone, callerId);
    return false;
  }
  // A code works once. After linking a number, fetching its account needs a new code.
  _db.Run("DELETE FROM otps WHERE phone = ? AND requester_id = ?", phone, callerId);
  return true;
}

json GameProcedures::SendPhoneVerification(const Caller& caller, const json& payload) {
  std::string phone = NormalizePhone(Str(payload, "PhoneNumber"));
  if (phone.empty()) return {{"Result", false}};
  Transaction tx(_db);
  int64_t now = _clock.NowSeconds();
  auto pending =
      _db.Query("SELECT retry_at FROM otps WHERE phone = ? AND requester_id = ?", phone, caller.userId);
  // The wait ends exactly at retry_at: a code sent at second 1000 with a 120-second wait blocks
  // another at 1119 and allows it at 1120.
  if (pending.Step() && pending.Int(0) > now) {
    // Too early for another code: refused, with the time from which one may be asked for.
    return {{"Result", false},
            {"VarifyModel",
             {{"UserId", caller.userId},
              {"PhoneNumber", phone},
              {"RetryTime", pending.Int(0) + kUnixEpochSeconds}}}};
  }
  // No SMS leaves this server: every code is the configured test code, or an unguessable one without it.
  std::string code = _config.otpCode.empty() ? RandomText(6, "0123456789") : _config.otpCode;
  int64_t retryAt = now + _config.otpRetry.count();
  // There is one row per number and requester. A new code replaces the old one and sets the misses
  // back to 0, which ends a lockout.
  _db.Run(
      "INSERT INTO otps (phone, requester_id, code, expires, retry_at, attempts) VALUES (?, ?, ?, ?, ?, 0) "
      "ON CONFLICT (phone, requester_id) DO UPDATE SET code = excluded.code, expires = excluded.expires, "
      "retry_at = excluded.retry_at, attempts = 0",
      phone, caller.userId, code, now + _config.otpLifetime.count(), retryAt);
  tx.Commit();
  // RetryTime is in whole seconds from year 1, not in ticks like server_time: Unix second 1120
  // becomes 62135597920.
  return {{"Result", true},
          {"VarifyModel",
           {{"UserId", caller.userId}, {"PhoneNumber", phone}, {"RetryTime", retryAt + kUnixEpochSeconds}}}};
}

json GameProcedures::IsUsedNumber(const Caller&, const json& payload) {
  std::string phone = NormalizePhone(Str(payload, "PhoneNumber"));
  auto lock = _db.Lock();
  // A text that is not a phone number is reported as unused, with an empty number in the answer.
  bool used = !phone.empty() && _db.Query("SELECT 1 FROM phone_accounts WHERE phone = ?", phone).Step();
  // The account's device id is what logs into it, so only a verified code ever reveals it.
  return {{"Result", used}, {"AccountData", LinkedAccount("", used ? phone : "")}};
}

json GameProcedures::VerifyAndSetNumber(const Caller& caller, const json& payload) {
  // The request carries the phone number under "UserId".
  std::string phone = NormalizePhone(Str(payload, "UserId"));
  Transaction tx(_db);
  if (phone.empty() || !CheckOneTimeCode(phone, caller.userId, Str(payload, "Code"))) {
    tx.Commit();  // keeps the failed attempt counted
    return {{"Result", false}, {"AccountData", LinkedAccount("", "")}};
  }
  if (_db.Query("SELECT 1 FROM phone_accounts WHERE phone = ?", phone).Step()) {
    // The right code has been deleted by now, and this commit keeps it deleted. The caller gets
    // the number back but no device id, so it learns nothing that logs in to the linked account.
    tx.Commit();
    return {{"Result", false}, {"AccountData", LinkedAccount("", phone)}};
  }
  if (_config.linkNumberToCaller) {
    auto device = _db.Query("SELECT id FROM devices WHERE user_id = ?", caller.userId);
    std::string deviceId = device.Step() ? device.Text(0) : std::string();
    // No predecessor is stored because the caller keeps its own account, so there is no old one to
    // transfer from or delete.
    _db.Run("INSERT INTO phone_accounts (phone, user_id, device_id, predecessor_id) VALUES (?, ?, ?, NULL)",
            phone, caller.userId, deviceId);
    tx.Commit();
    return {{"Result", true}, {"AccountData", LinkedAccount(deviceId, phone)}};
  }
  if (!_config.linkNumberToDevice.empty()) {
    const std::string& deviceId = _config.linkNumberToDevice;
    auto device = _db.Query("SELECT user_id FROM devices WHERE id = ?", deviceId);
    // An account is made only when the device id has none yet, so linking several numbers leads to
    // the same account.
    std::string userId = device.Step() ? device.Text(0) : _accounts.CreateForDevice(deviceId);
    // The caller's account is recorded as the predecessor here too, although the new account may
    // already hold progress.
    _db.Run("INSERT INTO phone_accounts (phone, user_id, device_id, predecessor_id) VALUES (?, ?, ?, ?)",
            phone, userId, deviceId, caller.userId);
    tx.Commit();
    return {{"Result", true}, {"AccountData", LinkedAccount(deviceId, phone)}};
  }
  // The number gets an account of its own that the device moves into; the guest account it leaves behind is
  // remembered as its predecessor, the one account the new one may take referrals from and delete.
  std::string deviceId = RandomHex(16);
  // The caller's session still belongs to the guest account; the new one is reached by logging in
  // with the device id in the answer.
  std::string userId = _accounts.CreateForDevice(deviceId);
  _db.Run("INSERT INTO phone_accounts (phone, user_id, device_id, predecessor_id) VALUES (?, ?, ?, ?)", phone,
          userId, deviceId, caller.userId);
  tx.Commit();
  return {{"Result", true}, {"AccountData", LinkedAccount(deviceId, phone)}};
}

json GameProcedures::VerifyAndGetAccount(const Caller& caller, const json& payload) {
  std::string phone = NormalizePhone(Str(payload, "UserId"));
  Transaction tx(_db);
  // An empty number is ruled out first, so it never reaches the code check.
  bool verified = !phone.empty() && CheckOneTimeCode(phone, caller.userId, Str(payload, "Code"));
  auto account = _db.Query("SELECT device_id FROM phone_accounts WHERE phone = ?", phone);
  json answer = {{"Result", false}, {"AccountData", LinkedAccount("", "")}};
  // The lookup runs only once the code is verified. A right code for a number without an account
  // gives the same answer as a wrong code.
  if (verified && account.Step())
    answer = {{"Result", true}, {"AccountData", LinkedAccount(account.Text(0), phone)}};
  // Needed on every path: it keeps a miss counted and a used code deleted.
  tx.Commit();
  return answer;
}

// Empty when the user has no phone link. Callers must not let that match an empty id:
// TransferReferral refuses one, and DeleteAccount replaces it with the caller's id first.
std::string GameProcedures::PredecessorOf(const std::string& userId) {
  auto row = _db.Query("SELECT predecessor_id FROM phone_accounts WHERE user_id = ?", userId);
  return row.Step() ? row.Text(0) : std::string();
}

json GameProcedures::TransferReferral(const Caller& caller, const json& payload) {
  std::string oldId = Str(payload, "oldPlayerId");
  std::string newId = Str(payload, "newPlayerId");
  Transaction tx(_db);
  // The new account has to make this call itself, after logging in to it; the guest account cannot
  // push its referrals elsewhere. Nothing has been written yet, so returning without a commit
  // loses nothing.
  if (newId != caller.userId || oldId.empty() || oldId != PredecessorOf(caller.userId)) {
    return {{"status", 403},
            {"message", "only the account a phone link replaced can be transferred"},
            {"data", ""}};
  }
  // The new account keeps its own code and referrer if it already has them; otherwise it takes the old ones.
  _db.Run("UPDATE OR IGNORE referral_codes SET user_id = ? WHERE user_id = ?", newId, oldId);
  // Many rows may share one referrer, so this moves them all without a conflict. Their claimed
  // marks move along, so a referral already rewarded is not counted again.
  _db.Run("UPDATE referrals SET referrer_id = ? WHERE referrer_id = ?", newId, oldId);
  _db.Run("UPDATE OR IGNORE referrals SET referred_id = ? WHERE referred_id = ?", newId, oldId);
  tx.Commit();
  return {{"status", 200}, {"message", ""}, {"data", ""}};
}

json GameProcedures::DeleteAccount(const Caller& caller, const json& payload) {
  std::string target = Str(payload, "playerId");
  if (target.empty()) target = caller.userId;
  Transaction tx(_db);
  // Decided before the account is looked up, so a foreign id gets 403 whether or not it exists.
  if (target != caller.userId && target != PredecessorOf(caller.userId)) {
    return {{"status", 403},
            {"message", "an account may delete only itself or the guest account it replaced"}};
  }
  if (!_accounts.Find(target)) return {{"status", 404}, {"message", "no such account"}};
  _accounts.Delete(target);
  // No phone link may go on naming an account that is gone. This and the deletion share one
  // transaction, so both happen or neither does.
  _db.Run("UPDATE phone_accounts SET predecessor_id = NULL WHERE predecessor_id = ?", target);
  tx.Commit();
  return {{"status", 200}, {"message", ""}};
}

// Makes a code the first time a user needs one and returns the same code afterwards. The caller
// must hold the database lock, since the check for a free code and the insert are separate
// statements.
std::string GameProcedures::ReferralCodeOf(const std::string& userId) {
  auto row = _db.Query("SELECT code FROM referral_codes WHERE user_id = ?", userId);
  if (row.Step()) return row.Text(0);
  // Codes are random rather than derived from ids, so a code tells nothing about the account behind it.
  static constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  // Draws again when a code is taken. Eight characters out of 32 give about 1.1 trillion codes, so
  // a second round is rare.
  for (;;) {
    std::string code = RandomText(8, kCodeAlphabet);
    if (_db.Query("SELECT 1 FROM referral_codes WHERE code = ?", code).Step()) continue;
    _db.Run("INSERT INTO referral_codes (user_id, code) VALUES (?, ?)", userId, code);
    return code;
  }
}

json GameProcedures::MyReferralCode(const Caller& caller, const json&) {
  auto lock = _db.Lock();
  return {{"Result", ReferralCodeOf(caller.userId)}};
}

json GameProcedures::ClaimAsReferrer(const Caller& caller, const json&) {
  Transaction tx(_db);
  // Counting and marking share a transaction, because a referral added between them would be
  // marked as claimed without ever being counted.
  auto count =
      _db.Query("SELECT COUNT(*) FROM referrals WHERE referrer_id = ? AND claimed = 0", caller.userId);
  // A count always yields exactly one row, 0 included, so the result of Step needs no test.
  count.Step();
  int64_t fresh = count.Int(0);
  _db.Run("UPDATE referrals SET claimed = 1 WHERE referrer_id = ? AND claimed = 0", caller.userId);
  tx.Commit();
  // With three new referrals the first call answers 3 and the next one 0.
  return {{"Result", fresh}};
}

json GameProcedures::HasClaimedReferred(const Caller& caller, const json&) {
  auto lock = _db.Lock();
  // The row's existence is the whole answer; its claimed column tracks the referrer's reward, not
  // this player's.
  return {{"Result", _db.Query("SELECT 1 FROM referrals WHERE referred_id = ?", caller.userId).Step()}};
}

json GameProcedures::ClaimAsReferred(const Caller& caller, const json& payload) {
  std::string code = Str(payload, "Id");
  // Codes are made of capitals and digits, so one typed in lower case still matches.
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  Transaction tx(_db);
  auto referrer = _db.Query("SELECT user_id FROM referral_codes WHERE code = ?", code);
  // Refuses an unknown code, the player's own code and a player who already has a referrer, in
  // that order. All three give the same plain false.
  bool accepted = referrer.Step() && referrer.Text(0) != caller.userId &&
                  !_db.Query("SELECT 1 FROM referrals WHERE referred_id = ?", caller.userId).Step();
  if (accepted) {
    _db.Run("INSERT INTO referrals (referred_id, referrer_id) VALUES (?, ?)", caller.userId,
            referrer.Text(0));
  }
  tx.Commit();
  // This answer is an array holding one object, while ClaimAsReferrer returns the bare object.
  return json::array({{{"Result", accepted}}});
}

}  // namespace devserver
