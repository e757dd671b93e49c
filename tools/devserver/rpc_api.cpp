/*
 * Runs a named server procedure for a signed-in client over HTTP. A request must pass the session
 * check and name a registered procedure before its payload is read, and each refusal leaves
 * HandleRpc as a thrown ApiError. The procedure's result then goes back either inside a JSON
 * envelope or, with the unwrap parameter, as the bare body.
 */
#include "tools/devserver/api_context.h"
#include "tools/devserver/http_helpers.h"

namespace devserver {
namespace {

using nlohmann::json;

void HandleRpc(ApiContext& ctx, const httplib::Request& req, httplib::Response& res) {
  // No HTTP key is configured here, so server-to-server calls are always refused.
  std::string auth = req.get_header_value("Authorization");
  // rfind with position 0 can only match at the start, so it works as a prefix test.
  if (req.has_param("http_key") || auth.rfind("Basic ", 0) == 0) {
    throw ApiError(Code::kUnauthenticated, "HTTP key invalid");
  }
  if (auth.empty()) throw ApiError(Code::kUnauthenticated, "Auth token or HTTP key required");
  // The 7 skips "Bearer " with its space. Another scheme gives nullopt and ends in the same error
  // as a bad token.
  auto session =
      auth.rfind("Bearer ", 0) == 0 ? CheckSessionToken(std::string_view(auth).substr(7), ctx) : std::nullopt;
  if (!session) throw ApiError(Code::kUnauthenticated, "Auth token invalid");
  CurrentRequestNotes().userId = session->userId;

  // The route's (.*) may match nothing, so /v2/rpc/ gets as far as the empty check below.
  std::string id = req.matches[1];
  if (id.empty()) throw ApiError(Code::kInvalidArgument, "RPC ID must be set");
  if (!ctx.procedures.Has(id)) throw ApiError(Code::kNotFound, "RPC function not found");

  // Clients send the payload as a JSON string holding the payload text, unless they ask for raw bodies.
  bool unwrap = req.has_param("unwrap");
  std::string payload;
  // A GET, or a POST without a body, calls the procedure with an empty payload.
  if (req.method == "POST" && !req.body.empty()) {
    if (unwrap) {
      payload = req.body;
    } else {
      // With exceptions off, malformed JSON parses to a discarded value, which is no string
      // either, so one check covers both cases. The body "\"abc\"" fits too: it yields the payload
      // "abc" with its inner quotes.
      auto wrapped = json::parse(req.body, nullptr, false);
      if (!wrapped.is_string())
        throw ApiError(Code::kInvalidArgument, "The RPC payload must be sent as a JSON string.");
      payload = wrapped.get<std::string>();
    }
  }

  std::string result =
      ctx.procedures.Call(id, {session->userId, CurrentUsername(ctx, session->userId)}, payload);
  // The replacement is an unterminated JSON text. It happens after the call, so whatever the
  // procedure changed stays changed.
  if (CurrentRequestNotes().corruptPayload) result = R"({"cut short)";
  if (unwrap) {
    res.status = 200;
    res.set_content(result,
                    req.has_header("Content-Type") ? req.get_header_value("Content-Type") : "text/plain");
  } else {
    SendJson(res, {{"id", id}, {"payload", result}});
  }
}

}  // namespace

void RegisterRpcApi(httplib::Server& server, ApiContext& ctx) {
  // The handler keeps a reference to ctx, so ctx has to outlive the server's use of these routes.
  auto handler = Guarded([&ctx](const auto& req, auto& res) { HandleRpc(ctx, req, res); });
  server.Post(R"(/v2/rpc/(.*))", handler);
  server.Get(R"(/v2/rpc/(.*))", handler);
}

}  // namespace devserver
