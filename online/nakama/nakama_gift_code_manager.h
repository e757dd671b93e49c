#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"
#include "platform/engine/task.h"

namespace online {

class NakamaManager;

struct DeleteGiftCodeInput {
  // The redeemed code, which is also the key of its storage object.
  std::string collectionKey;
};
KASHI_JSON_RECORD(DeleteGiftCodeInput, collectionKey)

struct DeleteGiftCodeResponse {
  int status = 0;
};
KASHI_JSON_RECORD(DeleteGiftCodeResponse, status)

// Removes a redeemed gift code from the server. Stateless, so calls may overlap.
class NakamaGiftCodeManager {
 public:
  static constexpr int kFailedStatus = 500;

  explicit NakamaGiftCodeManager(NakamaManager& gateway) : _gateway(gateway) {}

  // The server's status, or kFailedStatus for any failed call; a failure to reach a client or session
  // fails the task.
  engine::Task<DeleteGiftCodeResponse> DeleteGiftCode(DeleteGiftCodeInput input);

 private:
  NakamaManager& _gateway;
};

}  // namespace online
