#include "home/gift_code/gift_code_logic.h"

#include <stdexcept>
#include <utility>

#include "foundation/utils/json_serialization_utility.h"
#include "home/gift_code/gift_code_config.h"
#include "home/gift_code/gift_code_model.h"
#include "home/gift_code/gift_code_popup.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace home {
namespace {

constexpr float kHealthTimeOut = 2.5f;

std::shared_ptr<online::NakamaManager> Gateway() {
  std::shared_ptr<online::NakamaManager> gateway = online::OnlineServices::NakamaManager();
  if (!gateway || !gateway->StorageManager || !gateway->NakamaGiftCodeManager)
    throw std::runtime_error("the game server is not set up");
  return gateway;
}

}  // namespace

void GiftCodeLogic::Initialize(GiftCodePopup* giftCodePopup) {
  _giftCodePopup = giftCodePopup;
}

void GiftCodeLogic::ShowError(const std::string& message) {
  if (GiftCodePopup* popup = _giftCodePopup.Get()) popup->ShowError(message);
}

engine::Task<> GiftCodeLogic::TryToGetGift(std::string code) {
  if (_redeeming) co_return;
  auto keep = shared_from_this();
  _redeeming = true;
  struct Done {
    GiftCodeLogic* logic;
    ~Done() { logic->_redeeming = false; }
  } done{this};

  auto config = engine::World::Current().assets().Load<GiftCodeConfig>(GiftCodeConfig::Key);
  auto gateway = Gateway();
  if (!co_await gateway->GetServerHealth(kHealthTimeOut))
    throw std::runtime_error("the game server is offline");
  auto objects = co_await gateway->StorageManager->LoadStorageData(config->CollectionName(), code, "");
  if (objects.empty()) {
    ShowError(kWrongCode);
    co_return;
  }
  auto model = foundation::JsonSerializationUtility::Deserialize<GiftCodeModel>(objects.front().value);
  if (!model || model->rewards.empty() || !model->HoldsOnlyGrantableRewards()) {
    ShowError(kNoGift);
    co_return;
  }
  // Used up first and paid only when this call used it up: of two devices that read one code, one is
  // paid, and a code whose deletion failed stays valid for another try.
  switch (co_await DeleteGiftCode(code)) {
    case DeleteResult::kDeleted:
      break;
    case DeleteResult::kGone:
      ShowError(kWrongCode);
      co_return;
    case DeleteResult::kFailed:
      ShowError(kConnectionError);
      co_return;
  }
  if (GiftCodePopup* popup = _giftCodePopup.Get())
    popup->GetRewards(model->rewards);
  else
    GiftCodePopup::ClaimRewards(model->rewards);
}

engine::Task<GiftCodeLogic::DeleteResult> GiftCodeLogic::DeleteGiftCode(std::string code) {
  auto gateway = Gateway();
  // A named request: the compiler destroys a temporary argument of a coroutine inside co_await twice.
  online::DeleteGiftCodeInput input{std::move(code)};
  auto answer = co_await gateway->NakamaGiftCodeManager->DeleteGiftCode(std::move(input));
  if (answer.status == kDeletedStatus) co_return DeleteResult::kDeleted;
  // The code is a credential of sorts: it stays out of the log.
  engine::Debug::LogWarning("Gift code not used up: delete_gift_code answered " +
                            std::to_string(answer.status));
  co_return answer.status == kGoneStatus ? DeleteResult::kGone : DeleteResult::kFailed;
}

}  // namespace home
