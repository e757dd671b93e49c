/*
 * Maps the /v2/storage routes onto ctx.storage. Each handler first requires a session, then turns
 * JSON or URL parts into the store's structs, and finally shapes the result as JSON. The session's
 * user is passed as owner or caller and the authoritative flag is false, so the store's permission
 * rules apply to these requests. Missing fields mostly travel on as empty strings, which the store
 * either refuses or gives a meaning of its own.
 */
#include "tools/devserver/api_context.h"
#include "tools/devserver/http_helpers.h"
#include "tools/devserver/schema.h"

namespace devserver {
namespace {

using nlohmann::json;

// The value goes out as a string holding JSON text, not as a nested object.
json ObjectJson(const StorageObject& object) {
  json out = {{"collection", object.collection},
              {"key", object.key},
              {"user_id", object.userId},
              {"value", object.value},
              {"version", object.version},
              {"create_time", Timestamp(object.createTime)},
              {"update_time", Timestamp(object.updateTime)}};
  // Protobuf JSON leaves zero numbers out.
  if (object.permissionRead != 0) out["permission_read"] = object.permissionRead;
  if (object.permissionWrite != 0) out["permission_write"] = object.permissionWrite;
  return out;
}

// Leaves out the value and permissions, which the writer just sent. The version is what the client
// needs for a later conditional write or delete.
json AckJson(const StorageObject& object) {
  return {{"collection", object.collection},
          {"key", object.key},
          {"version", object.version},
          {"user_id", object.userId},
          {"create_time", Timestamp(object.createTime)},
          {"update_time", Timestamp(object.updateTime)}};
}

// Returns a reference into `body`, or to a shared empty array when the member is missing or null.
// `body` must outlive its use, which is why the handlers keep the parsed body in a local variable.
const json& ArrayMember(const json& body, const char* name) {
  static const json empty = json::array();
  auto it = body.find(name);
  if (it == body.end() || it->is_null()) return empty;
  if (!it->is_array()) throw ApiError(Code::kInvalidArgument, std::string(name) + " must be an array.");
  for (const auto& item : *it) {
    if (!item.is_object()) throw ApiError(Code::kInvalidArgument, std::string(name) + " must hold objects.");
  }
  return *it;
}

void ListHandler(ApiContext& ctx, const httplib::Request& req, httplib::Response& res, std::string collection,
                 std::string userId) {
  auto session = RequireSession(req, ctx);
  // As the game server's before-hook does: a gift code is public so that whoever knows it can read it,
  // and a listing would hand every code to anyone.
  if (!ctx.config.giftCodeCollection.empty() && collection == ctx.config.giftCodeCollection)
    throw ApiError(Code::kPermissionDenied, "Listing this collection is not allowed.");
  // Comes before the query so that whatever it stores can appear in this answer.
  ctx.tournamentResults.Publish();
  // Without a limit the page holds one object. The range of 1 to 100 is checked in
  // StorageObjects::List.
  int limit = QueryInt32(req, "limit").value_or(1);
  std::optional<std::string> owner;
  // An empty id leaves the owner unset, which lists the publicly readable objects of all owners.
  if (!userId.empty()) owner = userId;
  std::string cursor = req.has_param("cursor") ? req.get_param_value("cursor") : "";
  auto list = ctx.storage.List(session.userId, owner, collection, limit, cursor);
  json objects = json::array();
  for (const auto& object : list.objects) objects.push_back(ObjectJson(object));
  json body = {{"objects", objects}};
  // A missing cursor tells the client that this was the last page.
  if (!list.cursor.empty()) body["cursor"] = list.cursor;
  SendJson(res, body);
}

}  // namespace

// The handlers hold ctx by reference, so it must outlive the server's use of them.
void RegisterStorageApi(httplib::Server& server, ApiContext& ctx) {
  server.Put(
      "/v2/storage", Guarded([&ctx](const auto& req, auto& res) {
        auto session = RequireSession(req, ctx);
        std::vector<StorageWrite> writes;
        json body = ParseJsonBody(req);
        // An empty collection, key or value is refused by Write, while an empty version means that
        // no version check is wanted. Permissions left unset become 1 there.
        for (const auto& object : ArrayMember(body, "objects")) {
          writes.push_back(
              {StringMember(object, "collection").value_or(""), StringMember(object, "key").value_or(""),
               StringMember(object, "value").value_or(""), StringMember(object, "version").value_or(""),
               Int32Member(object, "permission_read"), Int32Member(object, "permission_write")});
        }
        json acks = json::array();
        // The owner is the session's user, not something the body can name, so clients write only
        // their own objects.
        for (const auto& object : ctx.storage.Write(session.userId, writes, false))
          acks.push_back(AckJson(object));
        SendJson(res, {{"acks", acks}});
      }));

  server.Post(
      "/v2/storage", Guarded([&ctx](const auto& req, auto& res) {
        auto session = RequireSession(req, ctx);
        ctx.tournamentResults.Publish();
        std::vector<StorageObjectId> ids;
        json body = ParseJsonBody(req);
        // An object id without a user_id asks for the system user's object, because Read maps an
        // empty owner to kSystemUserId.
        for (const auto& id : ArrayMember(body, "object_ids")) {
          ids.push_back({StringMember(id, "collection").value_or(""), StringMember(id, "key").value_or(""),
                         StringMember(id, "user_id").value_or("")});
        }
        json objects = json::array();
        for (const auto& object : ctx.storage.Read(session.userId, ids))
          objects.push_back(ObjectJson(object));
        SendJson(res, {{"objects", objects}});
      }));

  server.Put(
      "/v2/storage/delete", Guarded([&ctx](const auto& req, auto& res) {
        auto session = RequireSession(req, ctx);
        std::vector<StorageObjectId> ids;
        json body = ParseJsonBody(req);
        for (const auto& id : ArrayMember(body, "object_ids")) {
          // Here the third field of StorageObjectId carries the version, not a user id.
          // StorageObjects::Delete reads it that way, and the owner comes from the session.
          ids.push_back({StringMember(id, "collection").value_or(""), StringMember(id, "key").value_or(""),
                         StringMember(id, "version").value_or("")});
        }
        // Throws if one of the objects cannot be deleted, so the empty reply means that all of
        // them were.
        ctx.storage.Delete(session.userId, ids, false);
        SendJson(res, json::object());
      }));

  // [^/]+ stops at a slash, so this route takes one path segment and the next takes two. Here the
  // owner is an optional query parameter, there it is part of the path.
  server.Get(R"(/v2/storage/([^/]+))", Guarded([&ctx](const auto& req, auto& res) {
               ListHandler(ctx, req, res, req.matches[1],
                           req.has_param("user_id") ? req.get_param_value("user_id") : "");
             }));
  server.Get(R"(/v2/storage/([^/]+)/([^/]+))", Guarded([&ctx](const auto& req, auto& res) {
               ListHandler(ctx, req, res, req.matches[1], req.matches[2]);
             }));
}

}  // namespace devserver
