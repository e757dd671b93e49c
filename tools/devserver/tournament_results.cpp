/*
 * Copies the metadata of a tournament's ended period into a public storage object, once for each
 * reset it sees. The mutex is held for the whole pass, so two callers cannot publish the same
 * reset twice. The memory of published resets lives in the object, so a new instance publishes
 * again.
 */
#include "tools/devserver/tournament_results.h"

#include <nlohmann/json.hpp>

#include "tools/devserver/schema.h"

namespace devserver {

void TournamentResults::Publish() {
  std::lock_guard lock(_mutex);
  for (const TournamentConfig& tournament : _config.tournaments) {
    if (tournament.resultsCollection.empty() || tournament.resultsKey.empty()) continue;
    std::optional<TournamentState> state = _leaderboards.FindTournament(tournament.id);
    // The start of the current period is the reset that ended the one before; 0 before the first reset.
    if (!state || state->prevReset == 0 || _published[tournament.id] == state->prevReset) continue;
    ListQuery query;
    query.limit = tournament.resultsCount;
    query.expiry = state->prevReset;
    nlohmann::json data = nlohmann::json::array();
    for (const LeaderboardRecord& record : _leaderboards.ListTournament(tournament.id, query).records) {
      // Text that is not JSON parses to a discarded value instead of throwing; it is skipped, so
      // the list can be shorter than resultsCount.
      nlohmann::json entry = nlohmann::json::parse(record.metadata, nullptr, false);
      if (entry.is_object()) data.push_back(std::move(entry));
    }
    _storage.Write(kSystemUserId,
                   {{tournament.resultsCollection, tournament.resultsKey,
                     nlohmann::json{{"data", data}}.dump(), "", 2, 0}},
                   true);
    // Set only after the write, so a write that throws is tried again on the next call.
    _published[tournament.id] = state->prevReset;
  }
}

}  // namespace devserver
