/*
 * Sends a store purchase to the server's validation procedure and turns the reply, or the lack of
 * one, into a result model.
 */
#include "online/shop/nakama_shop_manager.h"

#include <exception>
#include <memory>
#include <string>

#include "online/nakama/nakama_manager.h"
#include "platform/engine/log.h"

namespace online {

engine::Task<PurchaseValidationResultModel> NakamaShopManager::ValidatePurchase(
    PurchaseValidationRequestModel request) {
  // Holds the gateway across the awaits below, since the member is a plain reference.
  auto keep = _gateway.shared_from_this();
  auto client = co_await _gateway.GetClient();
  auto session = co_await _gateway.GetSession();
  std::string payload = foundation::JsonSerializationUtility::Serialize(request);
  try {
    if (!client) throw std::runtime_error("no client");
    auto answer = co_await client->Rpc(session, "validate_myket_purchase", payload);
    auto result =
        foundation::JsonSerializationUtility::Deserialize<PurchaseValidationResultModel>(answer.payload);
    if (!result) throw std::runtime_error("empty answer");
    // The JSON record leaves Answered out, so it is set by hand once a reply has been read,
    // whatever Result says.
    result->Answered = true;
    co_return *result;
  } catch (const std::exception& e) {
    // The request carries the purchase token, so only the failure's own text is logged.
    engine::Debug::LogError(std::string("RPC Error purchase_validation: ") + e.what());
  }
  co_return PurchaseValidationResultModel{};
}

}  // namespace online
