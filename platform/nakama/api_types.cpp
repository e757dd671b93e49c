/*
 * Converts the server's JSON answers into the Api structs and the request structs into JSON
 * bodies. Each FromJson checks that it was given an object, then hands every member to a Read
 * overload picked by the type of the destination field, or to ReadList, which calls FromJson again
 * for each item. An absent or null member leaves its field untouched, so defaults survive only if
 * the caller passes a fresh struct. Fields are written as they are read, so a throw midway leaves
 * the struct partly filled. The ToJson functions leave out optional members that are not set.
 */
#include "platform/nakama/api_types.h"

#include <charconv>
#include <limits>
#include <stdexcept>

#include "platform/engine/json_number.h"

namespace platform::nakama {

namespace {

using nlohmann::json;

// Null counts as absent. The pointer refers into `object`, so it is good only while that value
// lives unchanged.
const json* Member(const json& object, const char* name) {
  auto it = object.find(name);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Needed because find() on an array or a string just finds nothing: without this check a wrong
// answer would read as a struct full of defaults.
void RequireObject(const json& json, const char* type) {
  if (!json.is_object()) throw std::invalid_argument(std::string("a JSON object was expected for ") + type);
}

// Text members; a JSON value where text is expected (metadata sent as an object) is kept as its text.
void Read(const json& object, const char* name, std::string& out) {
  // The object {"a":1} is stored as the text {"a":1}, and the number 5 as "5".
  if (const json* value = Member(object, name))
    out = value->is_string() ? value->get<std::string>() : value->dump();
}

void Read(const json& object, const char* name, bool& out) {
  if (const json* value = Member(object, name)) {
    // Only the exact text "true" is true; another string, such as "True" or "1", sets false. A
    // number or an object leaves `out` as it was.
    if (value->is_boolean())
      out = value->get<bool>();
    else if (value->is_string())
      out = value->get<std::string>() == "true";
  }
}

// Integers of any width, as numbers or as decimal strings.
void Read(const json& object, const char* name, int64_t& out) {
  // A value that is neither a number nor a string, such as a boolean, is skipped like an absent
  // one.
  const json* value = Member(object, name);
  if (!value) return;
  if (value->is_number()) {
    // The range check must come before the cast below, as converting a double outside int64_t's
    // range is undefined behaviour.
    if (!engine::FitsInteger<int64_t>(*value))
      throw std::invalid_argument(std::string("member ") + name + " is out of range");
    // The parser holds a number written as 1e3 as a double, so it takes the cast.
    out = value->is_number_float() ? static_cast<int64_t>(value->get<double>()) : value->get<int64_t>();
  } else if (value->is_string()) {
    const std::string& text = value->get_ref<const std::string&>();
    int64_t parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character it can't use, so "12x" gives 12 with `end` at the x;
    // comparing `end` with the end of the text refuses it. Empty text, a leading space or plus
    // sign, and values beyond 64 bits are refused too.
    if (error != std::errc() || end != text.data() + text.size())
      throw std::invalid_argument(std::string("member ") + name + " is not an integer");
    out = parsed;
  }
}

void Read(const json& object, const char* name, int& out) {
  // Starting from the current value lets an absent member pass through unchanged. The 64-bit
  // overload does the parsing, then 3000000000 is refused here instead of being cut down to 32
  // bits.
  int64_t wide = out;
  Read(object, name, wide);
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
    throw std::invalid_argument(std::string("member ") + name + " is out of range");
  out = static_cast<int>(wide);
}

// Must stay above ReadList: argument-dependent lookup does not search an unnamed namespace, so the
// template finds this overload only if it is already declared. The overloads outside are found
// through their argument's namespace.
void FromJson(const json& json, ApiAccountDevice& out) {
  RequireObject(json, "ApiAccountDevice");
  Read(json, "id", out.id);
}

template <class T>
void ReadList(const json& object, const char* name, std::vector<T>& out) {
  const json* value = Member(object, name);
  if (!value) return;
  if (!value->is_array()) throw std::invalid_argument(std::string("member ") + name + " is not a list");
  // The list is replaced, not appended to: [] empties it, while an absent member keeps what it
  // held. One unreadable item throws and ends the whole read.
  out.clear();
  for (const auto& item : *value) {
    T element;
    FromJson(item, element);
    out.push_back(std::move(element));
  }
}

}  // namespace

void FromJson(const json& json, ApiUser& out) {
  RequireObject(json, "ApiUser");
  Read(json, "id", out.id);
  Read(json, "username", out.username);
  Read(json, "display_name", out.displayName);
  Read(json, "avatar_url", out.avatarUrl);
  Read(json, "lang_tag", out.langTag);
  Read(json, "location", out.location);
  Read(json, "timezone", out.timezone);
  Read(json, "metadata", out.metadata);
  Read(json, "online", out.online);
  Read(json, "edge_count", out.edgeCount);
  Read(json, "create_time", out.createTime);
  Read(json, "update_time", out.updateTime);
}

void FromJson(const json& json, ApiAccount& out) {
  RequireObject(json, "ApiAccount");
  // A missing user keeps the defaults, but one that is present and not an object fails the whole
  // account.
  if (const auto* user = Member(json, "user")) FromJson(*user, out.user);
  Read(json, "wallet", out.wallet);
  Read(json, "email", out.email);
  ReadList(json, "devices", out.devices);
  Read(json, "custom_id", out.customId);
  Read(json, "verify_time", out.verifyTime);
  Read(json, "disable_time", out.disableTime);
}

void FromJson(const json& json, ApiRpc& out) {
  RequireObject(json, "ApiRpc");
  Read(json, "id", out.id);
  // A payload sent as an object rather than a string still arrives as JSON text.
  Read(json, "payload", out.payload);
}

void FromJson(const json& json, ApiStorageObjectAck& out) {
  RequireObject(json, "ApiStorageObjectAck");
  Read(json, "collection", out.collection);
  Read(json, "key", out.key);
  Read(json, "version", out.version);
  Read(json, "user_id", out.userId);
  Read(json, "create_time", out.createTime);
  Read(json, "update_time", out.updateTime);
}

void FromJson(const json& json, ApiStorageObject& out) {
  RequireObject(json, "ApiStorageObject");
  Read(json, "collection", out.collection);
  Read(json, "key", out.key);
  Read(json, "user_id", out.userId);
  Read(json, "value", out.value);
  Read(json, "version", out.version);
  Read(json, "permission_read", out.permissionRead);
  Read(json, "permission_write", out.permissionWrite);
  Read(json, "create_time", out.createTime);
  Read(json, "update_time", out.updateTime);
}

void FromJson(const json& json, ApiStorageObjectList& out) {
  RequireObject(json, "ApiStorageObjectList");
  // An absent list leaves `objects` empty, which is how an empty page reads when the server omits
  // defaults.
  ReadList(json, "objects", out.objects);
  Read(json, "cursor", out.cursor);
}

void FromJson(const json& json, ApiLeaderboardRecord& out) {
  RequireObject(json, "ApiLeaderboardRecord");
  Read(json, "leaderboard_id", out.leaderboardId);
  Read(json, "owner_id", out.ownerId);
  Read(json, "username", out.username);
  // Scores and rank go through the 64-bit overload, so "1500" and 1500 read alike; the score
  // counts are held to int's range.
  Read(json, "score", out.score);
  Read(json, "subscore", out.subscore);
  Read(json, "num_score", out.numScore);
  Read(json, "metadata", out.metadata);
  Read(json, "create_time", out.createTime);
  Read(json, "update_time", out.updateTime);
  Read(json, "expiry_time", out.expiryTime);
  Read(json, "rank", out.rank);
  Read(json, "max_num_score", out.maxNumScore);
}

void FromJson(const json& json, ApiLeaderboardRecordList& out) {
  RequireObject(json, "ApiLeaderboardRecordList");
  ReadList(json, "records", out.records);
  ReadList(json, "owner_records", out.ownerRecords);
  Read(json, "next_cursor", out.nextCursor);
  Read(json, "prev_cursor", out.prevCursor);
  Read(json, "rank_count", out.rankCount);
}

void FromJson(const json& json, ApiTournament& out) {
  RequireObject(json, "ApiTournament");
  Read(json, "id", out.id);
  Read(json, "title", out.title);
  Read(json, "description", out.description);
  Read(json, "category", out.category);
  Read(json, "sort_order", out.sortOrder);
  Read(json, "size", out.size);
  Read(json, "max_size", out.maxSize);
  Read(json, "max_num_score", out.maxNumScore);
  Read(json, "can_enter", out.canEnter);
  Read(json, "end_active", out.endActive);
  Read(json, "next_reset", out.nextReset);
  Read(json, "metadata", out.metadata);
  Read(json, "create_time", out.createTime);
  Read(json, "start_time", out.startTime);
  Read(json, "end_time", out.endTime);
  Read(json, "duration", out.duration);
  Read(json, "start_active", out.startActive);
  Read(json, "prev_reset", out.prevReset);
  // `operator` is a C++ keyword, hence the field name `op`.
  Read(json, "operator", out.op);
  Read(json, "authoritative", out.authoritative);
  Read(json, "join_required", out.joinRequired);
}

void FromJson(const json& json, ApiTournamentList& out) {
  RequireObject(json, "ApiTournamentList");
  ReadList(json, "tournaments", out.tournaments);
  Read(json, "cursor", out.cursor);
}

json ToJson(const ApiAccountUpdate& update) {
  json body = json::object();
  // Tests whether a value is present, not whether it is empty: an empty string is still sent,
  // while nullopt leaves the member out. With nothing set the body is {}.
  auto put = [&](const char* name, const std::optional<std::string>& value) {
    if (value) body[name] = *value;
  };
  put("username", update.username);
  put("display_name", update.displayName);
  put("avatar_url", update.avatarUrl);
  put("lang_tag", update.langTag);
  put("location", update.location);
  put("timezone", update.timezone);
  return body;
}

json ToJson(const ApiWriteStorageObject& object) {
  // `value` goes out as a JSON string holding the object's text, not as a nested object.
  json body = {{"collection", object.collection}, {"key", object.key}, {"value", object.value}};
  if (!object.version.empty()) body["version"] = object.version;
  // Tests presence, so a permission of 0 is sent and differs from one left unset.
  if (object.permissionRead) body["permission_read"] = *object.permissionRead;
  if (object.permissionWrite) body["permission_write"] = *object.permissionWrite;
  return body;
}

json ToJson(const ApiReadStorageObjectId& id) {
  json body = {{"collection", id.collection}, {"key", id.key}};
  // An empty owner is left out rather than sent as "".
  if (!id.userId.empty()) body["user_id"] = id.userId;
  return body;
}

json ToJson(const ApiDeleteStorageObjectId& id) {
  json body = {{"collection", id.collection}, {"key", id.key}};
  if (!id.version.empty()) body["version"] = id.version;
  return body;
}

json ToJson(const ApiWriteRecord& record) {
  // 64-bit scores travel as decimal strings, since a reader that keeps numbers as doubles loses
  // precision above 2^53. Zero is sent as "0", not omitted.
  json body = {{"score", std::to_string(record.score)}, {"subscore", std::to_string(record.subscore)}};
  if (!record.metadata.empty()) body["metadata"] = record.metadata;
  // Sent as the enum's number, so Best becomes 1. Its values are therefore part of the wire format
  // and must not be renumbered.
  if (record.op != ApiOperator::NoOverride) body["operator"] = static_cast<int>(record.op);
  return body;
}

}  // namespace platform::nakama
