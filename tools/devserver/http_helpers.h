#pragma once

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "tools/devserver/api_context.h"
#include "tools/devserver/api_error.h"
#include "tools/devserver/session_tokens.h"

namespace devserver {

// Per-request notes that pass from the routing steps to the handler and the request log on the
// connection's thread.
struct RequestNotes {
  std::string userId;
  bool corruptPayload = false;
};
RequestNotes& CurrentRequestNotes();

// Wraps a handler so that an ApiError becomes Nakama's error answer and anything else an internal error.
httplib::Server::Handler Guarded(std::function<void(const httplib::Request&, httplib::Response&)> handler);

void SendJson(httplib::Response& res, const nlohmann::json& body, int status = 200);
void SendError(httplib::Response& res, Code code, std::string_view message);

// The request body as a JSON object; an empty body is an empty object.
nlohmann::json ParseJsonBody(const httplib::Request& req);

// Authentication and session-refresh routes present the server key as the Basic-auth user name.
void RequireServerKey(const httplib::Request& req, const ApiContext& ctx);
// Every other route carries a session token; the identity of the request is the token's, and nothing else.
SessionClaims RequireSession(const httplib::Request& req, ApiContext& ctx);
// The same check for a bare token (the WebSocket passes it in the query).
std::optional<SessionClaims> CheckSessionToken(std::string_view token, ApiContext& ctx);

// The account's current user name (a token's may predate a rename).
std::string CurrentUsername(ApiContext& ctx, const std::string& userId);

std::optional<int64_t> QueryInt(const httplib::Request& req, const char* name);
// A 32-bit query value (limits, categories); larger ones are refused rather than wrapped.
std::optional<int> QueryInt32(const httplib::Request& req, const char* name);

// RFC 3339 in UTC, the way protobuf JSON writes timestamps.
std::string Timestamp(int64_t unixSeconds);
// An int64 member, which protobuf JSON carries as a decimal string but also accepts as a number.
std::optional<int64_t> Int64Member(const nlohmann::json& object, const char* name);
// A wrapped (nullable) value: absent and null both mean "not given".
std::optional<std::string> StringMember(const nlohmann::json& object, const char* name);
std::optional<int> Int32Member(const nlohmann::json& object, const char* name);

}  // namespace devserver
