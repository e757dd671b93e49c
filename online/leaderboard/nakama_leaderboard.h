#pragma once
#include <cstdint>
#include <string>

#include "foundation/utils/json_serialization_utility.h"

namespace online {

// A leaderboard's description as the server procedure that picks a board takes it.
struct NakamaLeaderboard {
  std::string Id;
  std::string SortOrder;
  std::string Operator;
  // Unix seconds; 64-bit so that resets past 2038 still fit.
  int64_t PrevReset = 0;
  int64_t NextReset = 0;
  std::string Metadata;
  bool Authoritative = false;
};
KASHI_JSON_RECORD(NakamaLeaderboard, Id, SortOrder, Operator, PrevReset, NextReset, Metadata, Authoritative)

}  // namespace online
