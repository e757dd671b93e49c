// The game server's answers as the client reads them: the records of its REST replies, and the
// session tokens it hands out. The first byte picks the record, the rest is the reply's body.
#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "platform/nakama/api_types.h"
#include "platform/nakama/session.h"

namespace {

template <class T>
void Read(const nlohmann::json& json) {
  fuzz::Refusable([&] {
    T record;
    platform::nakama::FromJson(json, record);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text = fuzz::Text(data + 1, size - 1);
  if (data[0] % 11 == 10) {
    fuzz::Refusable([&] {
      auto session = platform::nakama::Session::Restore(std::string(text), std::string(text));
      if (session) (void)session->IsExpired(0);
    });
    return 0;
  }
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return 0;
  using namespace platform::nakama;
  switch (data[0] % 11) {
    case 0:
      Read<ApiUser>(json);
      break;
    case 1:
      Read<ApiAccount>(json);
      break;
    case 2:
      Read<ApiRpc>(json);
      break;
    case 3:
      Read<ApiStorageObjectAck>(json);
      break;
    case 4:
      Read<ApiStorageObject>(json);
      break;
    case 5:
      Read<ApiStorageObjectList>(json);
      break;
    case 6:
      Read<ApiLeaderboardRecord>(json);
      break;
    case 7:
      Read<ApiLeaderboardRecordList>(json);
      break;
    case 8:
      Read<ApiTournament>(json);
      break;
    default:
      Read<ApiTournamentList>(json);
      break;
  }
  return 0;
}
