#pragma once
#include <string>

namespace online {

// The player's A/B cohort. Minimal for now: holds its place in MainContainer's creation order; assigns no
// cohort yet.
class AbTestManager {
 public:
  AbTestManager() = default;
  AbTestManager(const AbTestManager&) = delete;
  AbTestManager& operator=(const AbTestManager&) = delete;

  // The cohort's name; "default" until a cohort is loaded.
  std::string GetCohortName() const { return "default"; }
};

}  // namespace online
