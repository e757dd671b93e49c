/*
 * Shared plumbing for the HTTP handlers: it checks credentials, reads typed values out of queries
 * and JSON bodies, and writes answers. The readers report bad input by throwing ApiError, which
 * Guarded turns into an error answer, so a handler that uses them has to run inside Guarded. An
 * optional value comes back empty when the client left it out and throws when it is present but
 * malformed. RequireSession also leaves the user id in the thread's notes.
 */
#include "tools/devserver/http_helpers.h"

#include <ctime>

#include "tools/devserver/crypto.h"

namespace devserver {

// One instance per thread, so no lock is needed; it lives as long as the thread, so a value stays
// until something overwrites it.
RequestNotes& CurrentRequestNotes() {
  thread_local RequestNotes notes;
  return notes;
}

httplib::Server::Handler Guarded(std::function<void(const httplib::Request&, httplib::Response&)> handler) {
  return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
    // The order of the clauses matters: json::exception derives from std::exception, so it has to
    // be caught first or a wrongly typed payload would be answered as an internal error. The text
    // of unexpected exceptions is not sent.
    try {
      handler(req, res);
    } catch (const ApiError& error) {
      SendError(res, error.code(), error.what());
    } catch (const nlohmann::json::exception&) {
      SendError(res, Code::kInvalidArgument, "Invalid request.");
    } catch (const std::exception&) {
      SendError(res, Code::kInternal, "Internal Server Error");
    }
  };
}

void SendJson(httplib::Response& res, const nlohmann::json& body, int status) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void SendError(httplib::Response& res, Code code, std::string_view message) {
  res.status = HttpStatusOf(code);
  res.set_content(ErrorBody(code, message), "application/json");
}

nlohmann::json ParseJsonBody(const httplib::Request& req) {
  if (req.body.empty()) return nlohmann::json::object();
  // With exceptions off, a syntax error yields a discarded value, which is not an object, so
  // broken JSON and a valid [1] get the same refusal.
  auto body = nlohmann::json::parse(req.body, nullptr, false);
  if (!body.is_object()) throw ApiError(Code::kInvalidArgument, "Request body must be a JSON object.");
  return body;
}

void RequireServerKey(const httplib::Request& req, const ApiContext& ctx) {
  std::string auth = req.get_header_value("Authorization");
  if (auth.empty()) throw ApiError(Code::kUnauthenticated, "Server key required");
  static constexpr std::string_view kBasic = "Basic ";
  std::optional<std::string> decoded;
  if (auth.rfind(kBasic, 0) == 0) decoded = Base64Decode(std::string_view(auth).substr(kBasic.size()));
  // Another scheme, failed decoding and an absent colon all end as npos. For "abc:xyz" only "abc"
  // is compared; what follows the colon is ignored.
  size_t colon = decoded ? decoded->find(':') : std::string::npos;
  if (colon == std::string::npos || !ConstantTimeEquals(decoded->substr(0, colon), ctx.config.serverKey)) {
    throw ApiError(Code::kUnauthenticated, "Server key invalid");
  }
}

// Returns empty instead of throwing, so that callers choose their own way to refuse.
std::optional<SessionClaims> CheckSessionToken(std::string_view token, ApiContext& ctx) {
  auto claims = ctx.tokens.Verify(token, TokenKind::kSession, ctx.clock.NowSeconds());
  // A deleted account's tokens die with it.
  if (!claims || !ctx.accounts.Find(claims->userId)) return std::nullopt;
  return claims;
}

SessionClaims RequireSession(const httplib::Request& req, ApiContext& ctx) {
  std::string auth = req.get_header_value("Authorization");
  if (auth.empty()) throw ApiError(Code::kUnauthenticated, "Auth token required");
  static constexpr std::string_view kBearer = "Bearer ";
  std::optional<SessionClaims> claims;
  if (auth.rfind(kBearer, 0) == 0)
    claims = CheckSessionToken(std::string_view(auth).substr(kBearer.size()), ctx);
  if (!claims) throw ApiError(Code::kUnauthenticated, "Auth token invalid");
  CurrentRequestNotes().userId = claims->userId;
  return *claims;
}

std::string CurrentUsername(ApiContext& ctx, const std::string& userId) {
  auto account = ctx.accounts.Find(userId);
  if (!account) throw ApiError(Code::kNotFound, "User account not found.");
  return account->username;
}

std::optional<int64_t> QueryInt(const httplib::Request& req, const char* name) {
  if (!req.has_param(name)) return std::nullopt;
  std::string value = req.get_param_value(name);
  try {
    size_t used = 0;
    int64_t n = std::stoll(value, &used);
    // stoll stops at the first character it cannot use: "12abc" gives 12 with used at 2 of 5, and
    // is refused. Empty or overflowing text throws inside stoll and ends at the same refusal
    // below.
    if (used == value.size()) return n;
  } catch (const std::exception&) {
  }
  throw ApiError(Code::kInvalidArgument, std::string("Invalid value for ") + name + ".");
}

std::optional<int> QueryInt32(const httplib::Request& req, const char* name) {
  auto value = QueryInt(req, name);
  if (value && (*value < INT32_MIN || *value > INT32_MAX)) {
    throw ApiError(Code::kInvalidArgument, std::string("Invalid value for ") + name + ".");
  }
  return value ? std::optional<int>(int(*value)) : std::nullopt;
}

std::string Timestamp(int64_t unixSeconds) {
  std::time_t t = std::time_t(unixSeconds);
  std::tm tm{};
  // gmtime_r fills the local tm, so threads do not share a buffer; 0 becomes 1970-01-01T00:00:00Z.
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

std::optional<int64_t> Int64Member(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return std::nullopt;
  // A number such as 5.0 is not an integer here and falls through to the refusal, as do booleans,
  // arrays and objects.
  if (it->is_number_integer()) return it->get<int64_t>();
  if (it->is_string()) {
    const std::string& text = it->get_ref<const std::string&>();
    try {
      size_t used = 0;
      int64_t n = std::stoll(text, &used);
      if (used == text.size()) return n;
    } catch (const std::exception&) {
    }
  }
  throw ApiError(Code::kInvalidArgument, std::string("Invalid value for ") + name + ".");
}

std::optional<std::string> StringMember(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string())
    throw ApiError(Code::kInvalidArgument, std::string("Invalid value for ") + name + ".");
  return it->get<std::string>();
}

std::optional<int> Int32Member(const nlohmann::json& object, const char* name) {
  auto value = Int64Member(object, name);
  if (value && (*value < INT32_MIN || *value > INT32_MAX)) {
    throw ApiError(Code::kInvalidArgument, std::string("Invalid value for ") + name + ".");
  }
  return value ? std::optional<int>(int(*value)) : std::nullopt;
}

}  // namespace devserver
