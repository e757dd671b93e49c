#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "tools/devserver/dev_server_config.h"
#include "tools/devserver/leaderboards.h"
#include "tools/devserver/storage_objects.h"

namespace devserver {

// What the game server's module does at each tournament reset: the ended period's best records, with
// their metadata as the players wrote it, kept as a system object readable by everyone,
// {"data": [metadata, ...]} in rank order. Done the first time anything is read after the reset.
class TournamentResults {
 public:
  TournamentResults(const DevServerConfig& config, Leaderboards& leaderboards, StorageObjects& storage)
      : _config(config), _leaderboards(leaderboards), _storage(storage) {}

  void Publish();

 private:
  const DevServerConfig& _config;
  Leaderboards& _leaderboards;
  StorageObjects& _storage;
  std::mutex _mutex;
  // By tournament: the reset whose period was last published.
  std::map<std::string, int64_t> _published;
};

}  // namespace devserver
