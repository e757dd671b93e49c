#pragma once
// A store that keeps the keys of each commit it made, a batch as one: to show that one change the player
// sees lands in one commit.
#include <string>
#include <vector>

#include "platform/engine/prefs.h"

namespace shared_test {

class CommitLog : public engine::MemoryPrefs {
 public:
  std::vector<std::vector<std::string>> commits;

 protected:
  bool Persist(const std::vector<Write>& writes) override {
    commits.emplace_back();
    for (const Write& w : writes) commits.back().push_back(w.key);
    return true;
  }
};

}  // namespace shared_test
