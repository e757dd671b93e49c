/*
 * Serves the HTTP account endpoints: device login, session renewal, and reading and updating the
 * caller's own account. Login and renewal check the server key and end in IssueSession, which
 * signs a token pair and records the refresh token with the account store. Renewal later consumes
 * that record before it issues the next pair. The two account endpoints instead take the user id
 * from the caller's session, and handlers report failure by throwing ApiError.
 */
#include "tools/devserver/api_context.h"
#include "tools/devserver/crypto.h"
#include "tools/devserver/http_helpers.h"

namespace devserver {
namespace {

using nlohmann::json;

// A missing or null "vars" gives an empty map. The conversion accepts only an object whose values
// are all strings, so {"level": 3} throws inside the try and becomes kInvalidArgument.
std::map<std::string, std::string> VarsOf(const json& body) {
  auto it = body.find("vars");
  if (it == body.end() || it->is_null()) return {};
  try {
    return it->get<std::map<std::string, std::string>>();
  } catch (const json::exception&) {
    throw ApiError(Code::kInvalidArgument, "Session variables must map strings to strings.");
  }
}

// A session token and its refresh token share one id; the refresh token is good for one renewal.
json IssueSession(ApiContext& ctx, const std::string& userId, const std::string& username,
                  const std::map<std::string, std::string>& vars, bool created) {
  int64_t now = ctx.clock.NowSeconds();
  // With now at 1000, a token lifetime of 60 and a refresh lifetime of 3600, the session token
  // expires at 1060 and the refresh token at 4600.
  SessionClaims claims{NewUuid(), userId, username, vars, now + ctx.config.tokenLifetime.count(), now};
  std::string token = ctx.tokens.Sign(claims, TokenKind::kSession);
  // The same claims object is reused, so the session token must be signed before this overwrites
  // its expiry.
  claims.expiresAt = now + ctx.config.refreshLifetime.count();
  std::string refresh = ctx.tokens.Sign(claims, TokenKind::kRefresh);
  ctx.accounts.RememberRefreshToken(claims.tokenId, userId, claims.expiresAt);
  json session = {{"token", token}, {"refresh_token", refresh}};
  if (created) session["created"] = true;
  return session;
}

json AccountJson(const Account& account) {
  json user = {{"id", account.id},
               {"username", account.username},
               {"lang_tag", account.langTag},
               {"metadata", account.metadata},
               {"create_time", Timestamp(account.createTime)},
               {"update_time", Timestamp(account.updateTime)}};
  // Protobuf JSON leaves empty strings out.
  if (!account.displayName.empty()) user["display_name"] = account.displayName;
  if (!account.avatarUrl.empty()) user["avatar_url"] = account.avatarUrl;
  if (!account.location.empty()) user["location"] = account.location;
  if (!account.timezone.empty()) user["timezone"] = account.timezone;
  json devices = json::array();
  for (const auto& id : account.deviceIds) devices.push_back({{"id", id}});
  // The wallet is a string holding JSON text, not a nested object.
  return {{"user", user}, {"wallet", "{}"}, {"devices", devices}};
}

}  // namespace

// The handlers capture ctx by reference, so it must outlive the server's use of them.
void RegisterAccountApi(httplib::Server& server, ApiContext& ctx) {
  server.Post("/v2/account/authenticate/device", Guarded([&ctx](const auto& req, auto& res) {
                RequireServerKey(req, ctx);
                json body = ParseJsonBody(req);
                std::string deviceId = StringMember(body, "id").value_or("");
                std::string username = req.has_param("username") ? req.get_param_value("username") : "";
                // Creation is on by default, and only the exact text "false" turns it off; "0" or
                // "False" still allows it.
                bool create = !req.has_param("create") || req.get_param_value("create") != "false";
                // Parsed before the login call, so malformed vars are rejected before an account
                // can be created.
                auto vars = VarsOf(body);
                auto login = ctx.accounts.AuthenticateDevice(deviceId, username, create);
                CurrentRequestNotes().userId = login.userId;
                SendJson(res, IssueSession(ctx, login.userId, login.username, vars, login.created));
              }));

  server.Post("/v2/account/session/refresh", Guarded([&ctx](const auto& req, auto& res) {
                RequireServerKey(req, ctx);
                json body = ParseJsonBody(req);
                std::string token = StringMember(body, "token").value_or("");
                if (token.empty()) throw ApiError(Code::kInvalidArgument, "Refresh token is required.");
                auto claims = ctx.tokens.Verify(token, TokenKind::kRefresh, ctx.clock.NowSeconds());
                // Each refresh token renews once; replaying a used one fails like a forged one.
                if (!claims || !ctx.accounts.ConsumeRefreshToken(claims->tokenId, claims->userId)) {
                  throw ApiError(Code::kUnauthenticated, "Refresh token invalid or expired.");
                }
                // The account is loaded again so that the new tokens carry its current username,
                // not the one in the old claims.
                auto account = ctx.accounts.Find(claims->userId);
                if (!account) throw ApiError(Code::kNotFound, "User account not found.");
                CurrentRequestNotes().userId = account->id;
                // Missing or null vars carry over the old session's values, while an empty object
                // replaces them with none.
                auto vars = body.contains("vars") && !body["vars"].is_null() ? VarsOf(body) : claims->vars;
                SendJson(res, IssueSession(ctx, account->id, account->username, vars, false));
              }));

  server.Get("/v2/account", Guarded([&ctx](const auto& req, auto& res) {
               auto session = RequireSession(req, ctx);
               auto account = ctx.accounts.Find(session.userId);
               if (!account) throw ApiError(Code::kNotFound, "Account not found.");
               SendJson(res, AccountJson(*account));
             }));

  server.Put("/v2/account", Guarded([&ctx](const auto& req, auto& res) {
               auto session = RequireSession(req, ctx);
               json body = ParseJsonBody(req);
               // The initializers are positional, so their order must match the fields of
               // AccountUpdate.
               AccountUpdate update{StringMember(body, "username"),   StringMember(body, "display_name"),
                                    StringMember(body, "avatar_url"), StringMember(body, "lang_tag"),
                                    StringMember(body, "location"),   StringMember(body, "timezone")};
               ctx.accounts.Update(session.userId, update);
               SendJson(res, json::object());
             }));
}

}  // namespace devserver
