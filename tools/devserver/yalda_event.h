#pragma once

#include <string>

#include "tools/devserver/clock.h"
#include "tools/devserver/leaderboards.h"
#include "tools/devserver/storage_objects.h"

namespace devserver {

// Writes the state of a running event: its end `runningDays` after now, the icon on, no results.
void WriteRunningYaldaEvent(StorageObjects& storage, const Clock& clock, const YaldaEventSettings& settings);
// Lists the board's best records (those with a player's metadata, each with its record's score) as the
// results object and turns the state's results on; returns how many are listed. No board lists none.
int PublishYaldaResults(StorageObjects& storage, Leaderboards& leaderboards,
                        const YaldaEventSettings& settings);

}  // namespace devserver
