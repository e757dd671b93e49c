#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/rewards/claim_reward_model.h"
#include "home/payment/product.h"
#include "home/shop/pending_purchases.h"
#include "online/shop/purchase_validation_models.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace home {

// The game's side of a real-money purchase, in every scene with purchase buttons. Each purchase the
// store reports as paid is first recorded (PendingPurchases), then checked by the game server, and
// granted only on the server's yes; a server that is slow or unreachable leaves it recorded, and it is
// checked again when a handler next starts. When a handler starts it also settles what an earlier run
// left: records granted but not consumed are consumed, and purchases the store still holds without a
// record are recorded and checked.
class ShopPurchaseHandler : public engine::Component {
 public:
  static constexpr const char* Market = "Mykt";
  static constexpr float kValidationSeconds = 2.0f;
  static constexpr const char* EntranceTypeKey = "Shop_Entrnace_Type";
  static constexpr const char* YaldaStartedKey = "Is_Yalda_Event_Started_Token";

  using Validator = std::function<engine::Task<online::PurchaseValidationResultModel>(
      online::PurchaseValidationRequestModel)>;
  using TimeLimit = std::function<engine::Task<>(float seconds)>;
  // The game server's check (NakamaShopManager.ValidatePurchase unless replaced) and the wait it
  // races against (the machine's clock unless replaced); null restores each.
  static void SetValidator(Validator validator);
  static void SetTimeLimit(TimeLimit limit);
  // The tracker ids of the live-ops events running now, in the events' order; the composition root
  // says how to read them.
  static void SetActiveLiveOpsEvents(std::function<std::vector<std::string>()> trackerIds);

  void PurchaseAttempt(const payment::Product& product);
  void PurchaseSuccess(const payment::PurchaseModel& model);
  void PurchaseFailed(const payment::PurchaseModel& model);

  // The payouts the game grants, in order: coins and four powerups; any other subtype is dropped.
  static std::vector<foundation::ClaimRewardModel> CreateReward(const std::vector<payment::Payout>& payouts);
  // A purchase is being checked or waits for a check.
  static bool HasUnsettledPurchase();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  enum class Verdict { Valid, Refused, NotChecked };
  engine::Task<> SettleAtStart();
  engine::Task<> Settle(PendingPurchase purchase, bool justPaid);
  engine::Task<Verdict> Validate(const PendingPurchase& purchase);
  // Grants the purchase and marks its record in one commit; false when nothing could be granted.
  bool OnPurchaseSuccess(const PendingPurchase& purchase);
  void Consume(const std::string& token);
  void ReportGrant(const PendingPurchase& purchase);
  void SendEventBaseActiveLiveOps(const std::string& id, const std::string& type);
  void SendAnalytics(const PendingPurchase& purchase);
  void ShowText(const std::string& title, const std::string& text);

  int _attemptId = 0, _successId = 0, _failedId = 0, _gateId = 0;
};

}  // namespace home
