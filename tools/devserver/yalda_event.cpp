/*
 * Keeps an event's state and its results as two system-owned storage objects that everyone can
 * read. Publishing writes the results first and only then turns on the flag in the state, so a
 * client that sees the flag finds the results in place. It changes the stored state rather than
 * rebuilding it, which keeps the end time.
 */
#include "tools/devserver/yalda_event.h"

#include <nlohmann/json.hpp>

#include "tools/devserver/api_error.h"
#include "tools/devserver/schema.h"

namespace devserver {
namespace {

using nlohmann::json;

void WriteSystemJson(StorageObjects& storage, const std::string& collection, const std::string& key,
                     const json& value) {
  // The empty version replaces whatever is stored, so both callers can be repeated.
  storage.Write(kSystemUserId, {{collection, key, value.dump(), "", 2, 0}}, true);
}

}  // namespace

void WriteRunningYaldaEvent(StorageObjects& storage, const Clock& clock, const YaldaEventSettings& settings) {
  // A negative number writes nothing, while 0 writes an event that ends now.
  if (settings.runningDays < 0) return;
  const int64_t end = clock.NowSeconds() + int64_t(settings.runningDays) * 24 * 3600;
  WriteSystemJson(storage, settings.collection, settings.stateKey,
                  {{"EndTime", end}, {"ShouldIconActive", true}, {"ShouldShowResult", false}});
}

int PublishYaldaResults(StorageObjects& storage, Leaderboards& leaderboards,
                        const YaldaEventSettings& settings) {
  json data = json::array();
  try {
    ListQuery query;
    query.limit = settings.resultsCount;
    for (const auto& record : leaderboards.List(settings.leaderboardId, query).records) {
      json player = json::parse(record.metadata, nullptr, false);
      if (!player.is_object() || player.empty()) continue;
      // Set after parsing, so it overrides a "score" that the metadata itself may contain.
      player["score"] = record.score;
      data.push_back(std::move(player));
    }
  } catch (const ApiError&) {
    // Nobody has written a record: the board was never made.
  }
  WriteSystemJson(storage, settings.collection, settings.resultsKey, {{"data", data}});

  // Stays an empty object if no state is stored or it is not a JSON object; the flag is then its
  // only field.
  json state = json::object();
  for (const auto& object : storage.Read("", {{settings.collection, settings.stateKey, ""}})) {
    json stored = json::parse(object.value, nullptr, false);
    if (stored.is_object()) state = std::move(stored);
  }
  state["ShouldShowResult"] = true;
  WriteSystemJson(storage, settings.collection, settings.stateKey, state);
  return int(data.size());
}

}  // namespace devserver
