#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"

namespace online {

// The answer of the tournament procedures; members the server leaves out keep false and empty.
struct WriteTournamentRecordResponse {
  bool success = false;
  std::string message;
};
KASHI_JSON_RECORD(WriteTournamentRecordResponse, success, message)

}  // namespace online
