/*
 * Registers HTTP routes under /devserver/ that let a test steer the running server: inject faults,
 * read or clear the request log, move the clock, set a user's fetch flag, publish results and seed
 * storage. Each handler is wrapped by one helper that compares the X-Admin-Key header before the
 * body is looked at. The handlers keep no state of their own and act on the objects in ApiContext,
 * so their effects are shared with everything else that uses it.
 */
#include "tools/devserver/api_context.h"
#include "tools/devserver/crypto.h"
#include "tools/devserver/http_helpers.h"
#include "tools/devserver/schema.h"
#include "tools/devserver/yalda_event.h"

namespace devserver {
namespace {

using nlohmann::json;

// An absent field arrives here as empty text and means no corruption, while an unknown name is
// refused rather than ignored.
Corruption CorruptionOf(const std::string& name) {
  if (name.empty() || name == "none") return Corruption::kNone;
  if (name == "body") return Corruption::kBody;
  if (name == "payload") return Corruption::kPayload;
  throw ApiError(Code::kInvalidArgument, "corruption is one of none, body, payload");
}

}  // namespace

void RegisterAdminApi(httplib::Server& server, ApiContext& ctx) {
  // An empty key must stop registration: a missing header reads as empty text, and
  // ConstantTimeEquals treats two empty texts as equal.
  if (ctx.config.adminKey.empty()) return;
  // Every admin route first checks the admin key, which is separate from the server key clients hold.
  auto admin = [&ctx](std::function<void(const httplib::Request&, httplib::Response&)> handler) {
    // The handler is captured by value because the route runs long after this function has
    // returned. The context is captured by reference and must outlive the server's routes.
    return Guarded([&ctx, handler](const httplib::Request& req, httplib::Response& res) {
      if (!ConstantTimeEquals(req.get_header_value("X-Admin-Key"), ctx.config.adminKey)) {
        throw ApiError(Code::kUnauthenticated, "Admin key invalid");
      }
      handler(req, res);
    });
  };

  // Only the route is required; a body with nothing else adds a fault with a delay of 0 ms, status
  // 0, no corruption and count -1. AddFault comes last, so a field that is refused leaves the
  // controls unchanged.
  server.Post("/devserver/faults", admin([&ctx](const auto& req, auto& res) {
                json body = ParseJsonBody(req);
                RouteFault fault;
                fault.route = StringMember(body, "route").value_or("");
                if (fault.route.empty()) throw ApiError(Code::kInvalidArgument, "route required");
                fault.delay = std::chrono::milliseconds(Int64Member(body, "delay_ms").value_or(0));
                fault.status = Int32Member(body, "status").value_or(0);
                fault.corruption = CorruptionOf(StringMember(body, "corruption").value_or(""));
                fault.count = Int32Member(body, "count").value_or(-1);
                ctx.controls.AddFault(fault);
                SendJson(res, json::object());
              }));
  server.Delete("/devserver/faults", admin([&ctx](const auto&, auto& res) {
                  ctx.controls.ClearFaults();
                  SendJson(res, json::object());
                }));
  server.Get("/devserver/requests", admin([&ctx](const auto&, auto& res) {
               json list = json::array();
               for (const auto& entry : ctx.controls.Requests()) {
                 list.push_back({{"method", entry.method},
                                 {"path", entry.path},
                                 {"query", entry.query},
                                 {"status", entry.status},
                                 {"user_id", entry.userId}});
               }
               SendJson(res, {{"requests", list}});
             }));
  server.Delete("/devserver/requests", admin([&ctx](const auto&, auto& res) {
                  ctx.controls.ClearRequests();
                  SendJson(res, json::object());
                }));
  server.Post("/devserver/clock", admin([&ctx](const auto& req, auto& res) {
                // Steps add up: two calls with 60 put the clock 120 seconds ahead. Without
                // advance_seconds the clock stays put and the reply just reports its time.
                ctx.clock.Advance(
                    std::chrono::seconds(Int64Member(ParseJsonBody(req), "advance_seconds").value_or(0)));
                SendJson(res, {{"now", ctx.clock.NowSeconds()}});
              }));
  server.Post("/devserver/should_fetch", admin([&ctx](const auto& req, auto& res) {
                json body = ParseJsonBody(req);
                std::string userId = StringMember(body, "user_id").value_or("");
                // Checked before the flag is set, so a mistyped id gives an error instead of a
                // setting that belongs to no account.
                if (!ctx.accounts.Find(userId)) throw ApiError(Code::kNotFound, "User account not found.");
                auto value = body.find("should_fetch");
                // Leaving out should_fetch means true. The test for end() must come first, as only
                // a found value may be read, and get<bool> throws if that value is not a boolean.
                ctx.procedures.SetShouldFetchData(userId, value == body.end() || value->get<bool>());
                SendJson(res, json::object());
              }));
  server.Post(
      "/devserver/yalda_results", admin([&ctx](const auto&, auto& res) {
        SendJson(res, {{"listed", PublishYaldaResults(ctx.storage, ctx.leaderboards, ctx.config.yalda)}});
      }));
  server.Put("/devserver/storage", admin([&ctx](const auto& req, auto& res) {
               std::vector<StorageWrite> writes;
               json body = ParseJsonBody(req);
               for (const auto& object : body.value("objects", json::array())) {
                 const json& value = object.value("value", json());
                 // A JSON string is stored as its bare text and other values as serialised JSON,
                 // so the object {"a":1} becomes the text {"a":1}. A missing value is a JSON null
                 // and is stored as the text null.
                 writes.push_back({object.value("collection", ""), object.value("key", ""),
                                   value.is_string() ? value.get<std::string>() : value.dump(), "",
                                   Int32Member(object, "permission_read").value_or(2),
                                   Int32Member(object, "permission_write").value_or(0)});
               }
               // The single write comes after the whole list has been converted, so a malformed
               // object throws before anything is stored.
               ctx.storage.Write(kSystemUserId, writes, true);
               SendJson(res, json::object());
             }));
}

}  // namespace devserver
