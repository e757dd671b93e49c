/*
 * Sends one gift-code deletion to the server as a procedure call and turns a failure of the call
 * itself, or an unreadable answer, into a logged error and a made-up status.
 */
#include "online/nakama/nakama_gift_code_manager.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "online/nakama/nakama_manager.h"
#include "platform/engine/log.h"

namespace online {

engine::Task<DeleteGiftCodeResponse> NakamaGiftCodeManager::DeleteGiftCode(DeleteGiftCodeInput input) {
  // Keeps the gateway alive across the waits. It must already be owned by a shared_ptr, or this
  // throws inside the task.
  auto keep = _gateway.shared_from_this();
  auto client = co_await _gateway.GetClient();
  auto session = co_await _gateway.GetSession();
  std::string payload = foundation::JsonSerializationUtility::Serialize(input);
  try {
    if (!client) throw std::runtime_error("no client");
    auto answer = co_await client->Rpc(session, "delete_gift_code", payload);
    auto result = foundation::JsonSerializationUtility::Deserialize<DeleteGiftCodeResponse>(answer.payload);
    if (!result) throw std::runtime_error("empty answer");
    co_return *result;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("RPC Error delete_gift_code ") + e.what());
  }
  co_return DeleteGiftCodeResponse{kFailedStatus};
}

}  // namespace online
