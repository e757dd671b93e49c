#pragma once
#include <optional>
#include <string>

#include "online/ab_test/abtest_config.h"
#include "platform/engine/task.h"

namespace online {

// The player's A/B cohort. The cohort configuration is itself remote configuration, so the remote
// sources decide it; once the run's base pass is done, the cohort's own entries are fetched over the
// base texts, for the run and in the cache.
class AbTestManager {
 public:
  static constexpr const char* cohortNameKey = "CohortName";

  AbTestManager() = default;
  AbTestManager(const AbTestManager&) = delete;
  AbTestManager& operator=(const AbTestManager&) = delete;

  // Once: the cohort configuration from remote configuration, else the built-in asset. Throws when
  // there is neither.
  void Init();
  // Records the cohort's name in the preferences store.
  void SetCohortData();
  // "default" until a configuration is loaded.
  std::string GetCohortName() const;
  // Loads and records the cohort, then fetches its entries one after the other. Entries whose names do
  // not resolve are skipped with a warning; the others still run.
  engine::Task<> AddCohortDataToRemoteConfigs(bool serverHealth);

 private:
  std::optional<AbtestConfig> _config;
  bool _initialized = false;
};

}  // namespace online
