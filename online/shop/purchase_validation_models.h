#pragma once
#include <string>

#include "foundation/utils/json_serialization_utility.h"

namespace online {

// What the shop asks the server about a completed store purchase. The token is the store's proof of
// the purchase: it goes to the server and nowhere else.
struct PurchaseValidationRequestModel {
  std::string PurchaseToken;
  std::string ProductId;
};
KASHI_JSON_RECORD(PurchaseValidationRequestModel, PurchaseToken, ProductId)

struct PurchaseValidationResultModel {
  bool Result = false;
  // The server's reason; the game never acts on it.
  std::string Description;
  // The server answered (so a false Result is its refusal); false when the call failed. Not sent.
  bool Answered = false;
};
KASHI_JSON_RECORD(PurchaseValidationResultModel, Result, Description)

}  // namespace online
