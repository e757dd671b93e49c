/*
 * Takes a store purchase from payment to grant: it is recorded, checked by the game server,
 * granted through the reward popup, consumed at the store and then reported to analytics. Store
 * callbacks and the work left from an earlier run both lead into Settle, which runs one flow per
 * token with the help of a token set shared by the handlers. A check without an answer leaves the
 * record in place for a later start. Consuming comes after the grant or the refusal, and the
 * record is removed when the store confirms it.
 */
#include "home/shop/shop_purchase_handler.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <utility>

#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/text_popup.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/rewards/claim_reward_popup.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/bounded_count.h"
#include "home/payment/payment_container.h"
#include "home/payment/payment_wrapper.h"
#include "home/services/home_services.h"
#include "online/analytics/analytics_wrapper.h"
#include "online/analytics/custom_server_analytics_service.h"
#include "online/analytics/fire_base_analytics_service.h"
#include "online/analytics/game_analytics_service.h"
#include "online/analytics/metrix_analytics_service.h"
#include "online/analytics/player_public_id.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"
#include "online/shop/nakama_shop_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/task_combinators.h"

namespace home {
namespace {

using foundation::ClaimRewardModel;
using foundation::RewardType;
using online::FireBaseAnalyticsService;
using online::GameAnalyticsService;
using online::MetrixAnalyticsService;

// An empty function here means the default; Validate picks ValidateOnServer in that case.
ShopPurchaseHandler::Validator& TheValidator() {
  static ShopPurchaseHandler::Validator validator;
  return validator;
}
ShopPurchaseHandler::TimeLimit& TheTimeLimit() {
  static ShopPurchaseHandler::TimeLimit limit;
  return limit;
}
std::function<std::vector<std::string>()>& TheActiveEvents() {
  static std::function<std::vector<std::string>()> events;
  return events;
}

// Tokens being checked or granted right now, by any handler: the page's and a popup's handler both
// hear every purchase, and one purchase must run one flow.
std::set<std::string>& InFlight() {
  static std::set<std::string> tokens;
  return tokens;
}

// Holds a token in the set for the life of the object. As a local of the Settle coroutine it lasts
// across the awaits and is erased on whichever path the flow ends, exceptions included.
struct InFlightMark {
  explicit InFlightMark(std::string t) : token(std::move(t)) { InFlight().insert(token); }
  ~InFlightMark() { InFlight().erase(token); }
  std::string token;
};

engine::Task<online::PurchaseValidationResultModel> ValidateOnServer(
    online::PurchaseValidationRequestModel r) {
  // The shared pointer stays in the coroutine's frame, so the manager outlives the wait for its
  // answer.
  std::shared_ptr<online::NakamaManager> gateway = online::OnlineServices::NakamaManager();
  // Validate catches this and returns NotChecked, so a missing gateway delays the purchase and
  // does not refuse it.
  if (!gateway) throw std::runtime_error("no game server gateway");
  co_return co_await gateway->NakamaShopManager->ValidatePurchase(std::move(r));
}

// Initializes the player data before handing it out, so callers here need not care whether another
// component did it first.
foundation::DataManager& Data() {
  auto& data = *foundation::FoundationServices::DataManager();
  data.Initialize();
  return data;
}

std::shared_ptr<online::AnalyticsWrapper> Analytics() {
  return online::OnlineServices::AnalyticsWrapper();
}

// Sends the same event name to each listed service, in the order given; without an analytics
// wrapper it does nothing.
template <class... Services>
void SendTo(const std::string& name) {
  if (auto analytics = Analytics()) (analytics->SendEvent<Services>(name), ...);
}

// Formats one int with a printf pattern: "%04d" turns 7 into "0007", and numbers above 9999 keep
// their full length. The buffer of 16 holds the longest int, 11 characters and the terminator.
std::string Format4(const char* pattern, int value) {
  char text[16];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace

void ShopPurchaseHandler::SetValidator(Validator validator) {
  TheValidator() = std::move(validator);
}
void ShopPurchaseHandler::SetTimeLimit(TimeLimit limit) {
  TheTimeLimit() = std::move(limit);
}
void ShopPurchaseHandler::SetActiveLiveOpsEvents(std::function<std::vector<std::string>()> trackerIds) {
  TheActiveEvents() = std::move(trackerIds);
}

// True while a flow is running or a record is not granted yet. A granted record that only waits to
// be consumed does not count, so it does not block the next purchase.
bool ShopPurchaseHandler::HasUnsettledPurchase() {
  if (!InFlight().empty()) return true;
  for (const PendingPurchase& p : PendingPurchases::Load())
    if (!p.granted) return true;
  return false;
}

// The last handler to wake takes the shared field, for instance a popup's over the page's.
void ShopPurchaseHandler::Awake() {
  HomeServices::ShopPurchaseHandler() = this;
}

void ShopPurchaseHandler::Start() {
  if (payment::PaymentWrapper* wrapper = payment::PaymentContainer::PaymentWrapper().Get()) {
    // The callbacks capture this, so the ids are kept for OnDestroy to remove exactly these
    // registrations.
    _attemptId =
        wrapper->RegisterOnPurchaseAttempt([this](const payment::Product& p) { PurchaseAttempt(p); });
    _successId =
        wrapper->RegisterOnPurchaseSuccess([this](const payment::PurchaseModel& m) { PurchaseSuccess(m); });
    _failedId =
        wrapper->RegisterOnPurchaseFailed([this](const payment::PurchaseModel& m) { PurchaseFailed(m); });
    // One purchase at a time: the next waits until the one before is settled.
    _gateId = wrapper->RegisterPurchaseGate([this] {
      // True lets the purchase go ahead; false stops it, with a popup to tell the player why.
      if (!HasUnsettledPurchase()) return true;
      ShowText(
          "خرید قبلی در راه است",
          "خرید قبلی‌ات هنوز تأیید نشده؛ کمی بعد دوباره امتحان "
          "کن.");
      return false;
    });
  } else {
    engine::Debug::LogError(
        "ShopPurchaseHandler: no payment wrapper in the scene; purchases cannot be granted");
  }
  // Runs without a wrapper too: the server check of recorded purchases does not need one.
  engine::Spawn(this, SettleAtStart());
}

void ShopPurchaseHandler::OnDestroy() {
  auto& field = HomeServices::ShopPurchaseHandler();
  // Cleared only while it still points here, since a handler that woke later may have taken the
  // field.
  if (field.Get() == this) field = {};
  // Only this handler's own callbacks: another handler (the page's, a popup's) keeps listening.
  if (payment::PaymentWrapper* wrapper = payment::PaymentContainer::PaymentWrapper().Get()) {
    wrapper->RemoveOnPurchaseAttempt(_attemptId);
    wrapper->RemoveOnPurchaseSuccess(_successId);
    wrapper->RemoveOnPurchaseFailed(_failedId);
    wrapper->RemovePurchaseGate(_gateId);
  }
}

void ShopPurchaseHandler::PurchaseAttempt(const payment::Product& product) {
  // A failure in reporting is logged and stays here, so it does not reach the payment wrapper that
  // made the call.
  try {
    if (auto analytics = Analytics())
      analytics->SendDataEvent<online::CustomServerAnalyticsService>("Purchase_Attempt_" + product.id,
                                                                     nlohmann::json(product).dump());
    SendTo<GameAnalyticsService>("PurchaseAttempt:PlayerCoin" + std::to_string(Data().PlayerCoin()) +
                                 ":PlayerDeviceId" + online::PlayerPublicId());
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("PurchaseAttempt: ") + e.what());
  }
}

void ShopPurchaseHandler::PurchaseSuccess(const payment::PurchaseModel& model) {
  // The token is the key to the record, the server check and the consumption, so a purchase
  // without one cannot be followed up.
  if (!model.PurchaseToken || model.PurchaseToken->empty()) {
    engine::Debug::LogError("A purchase of '" + model.PurchasedProduct.id + "' came without a token");
    return;
  }
  PendingPurchase purchase{*model.PurchaseToken, model.PurchasedProduct, false};
  // Written before anything else; a token that has a record (or was granted) is already on its way.
  if (InFlight().count(purchase.token) || !PendingPurchases::Add(purchase)) return;
  // The flag says the player has just paid, which lets Settle explain a delayed check with a
  // popup.
  engine::Spawn(this, Settle(std::move(purchase), true));
}

// Works in two passes. The first takes up the stored records; the second waits for the payment kit
// and asks the store for purchases it still holds, to find those the game never recorded.
engine::Task<> ShopPurchaseHandler::SettleAtStart() {
  for (const PendingPurchase& p : PendingPurchases::Load()) {
    if (InFlight().count(p.token)) continue;
    // A granted record already gave its rewards, so it only has to be consumed; checking it again
    // could lead to a second grant.
    if (p.granted)
      Consume(p.token);
    else
      engine::Spawn(this, Settle(p, false));
  }
  payment::PaymentWrapper* wrapper = payment::PaymentContainer::PaymentWrapper().Get();
  if (!wrapper) co_return;
  // The wait may outlast the wrapper, so it is held through a Ref and looked up again after the
  // await.
  engine::Ref<payment::PaymentWrapper> ref(wrapper);
  // Ends when the kit is there or the wrapper is gone; the next line tells the two apart.
  co_await engine::WaitUntil([ref] { return !ref.Get() || ref.Get()->Kit(); });
  if (!ref.Get()) co_return;
  // The store may answer after this handler is destroyed, so the callback holds a Ref and not
  // this.
  engine::Ref<ShopPurchaseHandler> self(this);
  ref.Get()->Kit()->GetOwnedPurchases([self](std::vector<payment::PurchaseModel> owned) {
    ShopPurchaseHandler* handler = self.Get();
    if (!handler) return;
    for (const payment::PurchaseModel& m : owned) {
      if (!m.PurchaseToken) continue;
      const std::string& token = *m.PurchaseToken;
      if (InFlight().count(token)) continue;
      // Granted before but still held by the store, for example because the game was killed before
      // consuming: finish it without a new grant. A token with an ungranted record falls through
      // both branches, as the first pass has already started its check.
      if (PendingPurchases::WasGranted(token)) {
        handler->Consume(token);
      } else if (!PendingPurchases::Find(token)) {
        // Paid, and the game was gone before it heard: the purchase is recorded now and checked.
        PendingPurchase purchase{token, m.PurchasedProduct, false};
        if (PendingPurchases::Add(purchase)) engine::Spawn(handler, handler->Settle(purchase, false));
      }
    }
  });
}

// Races the server's check against the time limit. Only an answer from the server gives Valid or
// Refused; a timeout, an exception or an unanswered result gives NotChecked, so a bad connection
// never costs the player a paid purchase.
engine::Task<ShopPurchaseHandler::Verdict> ShopPurchaseHandler::Validate(const PendingPurchase& purchase) {
  online::PurchaseValidationRequestModel request{purchase.token, purchase.product.id};
  // The conditional makes a Validator of its own, a copy when one is set, and the reference keeps
  // it alive in the coroutine's frame. Replacing the validator during the wait does not disturb
  // this call.
  const Validator& validator = TheValidator() ? TheValidator() : Validator(ValidateOnServer);
  engine::Task<online::PurchaseValidationResultModel> call = validator(std::move(request));
  engine::Task<> limit =
      TheTimeLimit() ? TheTimeLimit()(kValidationSeconds) : engine::WallClockDelay(kValidationSeconds);
  try {
    // WhenAny gives the index of the task that finished first: 0 is the server's call and 1 the
    // time limit.
    if (co_await engine::WhenAny(call, limit) == 1) {
      engine::Debug::LogWarning("ValidatePurchase timeout after " +
                                std::to_string(static_cast<int>(kValidationSeconds * 1000)) +
                                "ms. The purchase waits for the server.");
      co_return Verdict::NotChecked;
    }
    online::PurchaseValidationResultModel result = co_await std::move(call);
    // Answered has to be read before Result: a false Result counts as a refusal only when the
    // server really answered.
    if (!result.Answered) co_return Verdict::NotChecked;
    co_return result.Result ? Verdict::Valid : Verdict::Refused;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("ValidatePurchase failed: ") + e.what());
  }
  co_return Verdict::NotChecked;
}

// Takes the purchase by value because the coroutine outlives the caller's variable, and Validate
// refers to this copy while it waits. The order of check, grant, consume and report matters:
// consuming before the grant could lose a paid purchase if the game were killed in between.
engine::Task<> ShopPurchaseHandler::Settle(PendingPurchase purchase, bool justPaid) {
  // Two handlers starting together may both load the same record; the second one stops here.
  if (InFlight().count(purchase.token)) co_return;
  InFlightMark mark(purchase.token);
  const Verdict verdict = co_await Validate(purchase);
  if (verdict == Verdict::NotChecked) {
    // Purchases taken up again at start stay quiet here, or the player would see this popup at
    // each start without a server.
    if (justPaid)
      ShowText("خرید ثبت شد",
               "خریدت ثبت شد و به‌محض تأیید سرور به حسابت اضافه "
               "می‌شود.");
    co_return;
  }
  if (verdict == Verdict::Refused) {
    engine::Debug::Log("*Purchase not valid*");
    ShowText("خرید شکست خورد!", "خرید شما از فروشگاه با شکست مواجه شد!");
    // The server's no is final: the store may forget the purchase, and the record goes with it.
    Consume(purchase.token);
    co_return;
  }
  engine::Debug::Log("OnPurchaseSuccess");
  // When nothing was granted the purchase must not be consumed, so the record stays and is tried
  // again at a later start.
  if (!OnPurchaseSuccess(purchase)) co_return;
  engine::Debug::Log("*Purchase Success*");
  Consume(purchase.token);
  // Reporting comes last, so trouble in analytics cannot hold back the grant or the consumption.
  ReportGrant(purchase);
}

// Matches each payout's subtype against the table and keeps the payouts' order. Payouts of coin
// 500, magnetPowerup 0 and an unknown subtype 3 give a single reward, coin 500: the second has no
// quantity and the third no row. The result is empty when nothing matches.
std::vector<ClaimRewardModel> ShopPurchaseHandler::CreateReward(const std::vector<payment::Payout>& payouts) {
  static const std::pair<const char*, RewardType> kTable[] = {
      {"coin", RewardType::coin},
      {"cacheFromBarPowerup", RewardType::CacheFromBarPowerup},
      {"cacheFromGamePowerup", RewardType::CacheFromGamePowerup},
      {"magnetPowerup", RewardType::MagnetPowerup},
      {"plusOnePowerup", RewardType::PlusOnePowerup},
  };
  std::vector<ClaimRewardModel> rewards;
  for (const payment::Payout& payout : payouts)
    for (const auto& [subtype, type] : kTable)
      if (payout.subtype == subtype && payout.quantity > 0) rewards.push_back({type, payout.quantity, {}});
  return rewards;
}

// Grants through the reward popup and marks the record inside one transaction. It returns false,
// with the record unmarked, when the popup cannot be made or reports that it granted nothing.
bool ShopPurchaseHandler::OnPurchaseSuccess(const PendingPurchase& purchase) {
  engine::Debug::Log("OnPurchaseSuccess into **");
  auto popups = foundation::FoundationServices::PopupManager();
  auto* popup = popups
                    ? popups->ShowPopup<foundation::ClaimRewardPopup>(foundation::ClaimRewardPopup::PopupKey)
                    : nullptr;
  if (!popup) {
    engine::Debug::LogError(
        "OnPurchaseSuccess: the reward popup could not be made; the purchase stays pending");
    return false;
  }
  {
    // The rewards, the event currency and the record's end land together: a kill leaves the purchase
    // granted and marked, or neither.
    foundation::PrefManager::Transaction grant;
    popup->ClaimReward(CreateReward(purchase.product.payouts), foundation::RewardContext::Shop);
    // Leaving here skips MarkGranted, so the purchase can still be granted later.
    if (!popup->Granted()) {
      engine::Debug::LogError("OnPurchaseSuccess: nothing could be granted; the purchase stays pending");
      popup->Close();
      return false;
    }
    // strtof stops at the first character that is no part of a number, so the price has to be
    // plain digits; text without a leading number gives 0. A price of "25500" gives 25.5 and
    // rounds up to 26.
    const float amount = std::strtof(purchase.product.price.c_str(), nullptr);
    const float roundRevenue = std::ceil(amount / 1000);
    engine::Debug::Log("TryToCalculateYaldaCurrency: " + std::to_string(roundRevenue));
    // Only purchases granted while this flag is set earn the event currency, one unit for each
    // started thousand of the price.
    if (foundation::PrefManager::LoadBool(YaldaStartedKey, false)) {
      const int n = static_cast<int>(std::floor(roundRevenue));
      engine::Debug::Log("CalculateYaldaCurrency: " + std::to_string(n));
      Data().SetYaldaCurrency(foundation::SaturatingAdd(Data().YaldaCurrency(), n));
    }
    // Must stay inside the transaction's scope: marked later, a kill in between would leave the
    // rewards given and the record open to a second grant.
    PendingPurchases::MarkGranted(purchase.token);
  }
  return true;
}

void ShopPurchaseHandler::Consume(const std::string& token) {
  payment::PaymentWrapper* wrapper = payment::PaymentContainer::PaymentWrapper().Get();
  payment::IPaymentKit* kit = wrapper ? wrapper->Kit() : nullptr;
  // Without a kit now, the next start consumes it.
  if (!kit) return;
  // The callback captures the token by value and not this, so it still works after the handler is
  // destroyed. If the store did not consume the purchase, the record stays and a later start takes
  // it up again.
  kit->Consume(token, [token](bool consumed) {
    if (consumed) PendingPurchases::Remove(token);
  });
}

// Called once a purchase is granted. It sends the live-ops events first, then the revenue, then
// the purchase events.
void ShopPurchaseHandler::ReportGrant(const PendingPurchase& purchase) {
  const std::string& id = purchase.product.id;
  const std::string type = payment::ProductTypeName(purchase.product.productType);
  SendEventBaseActiveLiveOps(id, type);
  engine::Debug::Log(purchase.product.price + " : *** price ");
  const float amount = std::strtof(purchase.product.price.c_str(), nullptr);
  online::RevenueModel revenue;
  revenue.Currency = "USD";
  // The same rounding as for the event currency: "25500" is reported as 26 here, while
  // ExactRevenue keeps 25500.
  revenue.RoundRevenue = static_cast<int>(std::ceil(amount / 1000));
  revenue.ExactRevenue = amount;
  revenue.ProductId = id;
  revenue.CartType = "store";
  revenue.CurrencyCode = 0;
  if (auto analytics = Analytics()) {
    analytics->SendRevenue<GameAnalyticsService>(revenue);
    analytics->SendRevenue<FireBaseAnalyticsService>(revenue);
    // Metrix gets a copy with its own currency and cart type, so the model sent to the other two
    // services stays unchanged.
    online::RevenueModel metrix = revenue;
    metrix.Currency = "Tooman";
    metrix.CartType = Market;
    analytics->SendRevenue<MetrixAnalyticsService>(metrix);
  }
  SendAnalytics(purchase);
}

// Sends two events for each running live-ops event: a tracker "t7" gives a name ending in
// "_Mykt_EVE_t7" and the name "Paid_LO_t7". Without a source for the ids it sends nothing.
void ShopPurchaseHandler::SendEventBaseActiveLiveOps(const std::string& id, const std::string& type) {
  if (!TheActiveEvents()) return;
  for (const std::string& tracker : TheActiveEvents()()) {
    SendTo<GameAnalyticsService, FireBaseAnalyticsService, MetrixAnalyticsService>(
        "Pur_" + type + id + "_" + Market + "_EVE_" + tracker);
    SendTo<GameAnalyticsService, FireBaseAnalyticsService, MetrixAnalyticsService>("Paid_LO_" + tracker);
  }
}

void ShopPurchaseHandler::SendAnalytics(const PendingPurchase& purchase) {
  auto analytics = Analytics();
  if (!analytics) return;
  const std::string& id = purchase.product.id;
  const std::string type = payment::ProductTypeName(purchase.product.productType);
  // Marks the "Pur_" names of purchases made during the event; the "Paid_" names go without it.
  const std::string p = foundation::PrefManager::LoadBool(YaldaStartedKey, false) ? "yld_" : "";
  // The level is one above the score. A score of 120 gives level 121, written "0121", and the
  // group at the end of the shop event is 120 / 50 + 1 = 3; scores 0 to 49 fall in group 1.
  const int level = Data().PlayerScore() + 1;
  const std::string entrance = foundation::PrefManager::LoadString(EntranceTypeKey, "");
  const std::string market = Market;
  analytics->SendDataEvent<online::CustomServerAnalyticsService>("MyketPurchaseSuccess", id);
  SendTo<GameAnalyticsService, FireBaseAnalyticsService>("Paid_" + entrance);
  SendTo<GameAnalyticsService, FireBaseAnalyticsService>(p + "Pur_Lvl" + Format4("%04d", level) + "_" + id +
                                                         "_" + type + "_" + market);
  SendTo<GameAnalyticsService, FireBaseAnalyticsService, MetrixAnalyticsService>(p + "Pur_" + id + "_" +
                                                                                 type + "_" + market);
  SendTo<GameAnalyticsService, FireBaseAnalyticsService>(p + "Pur_" + market + "_Success");
  SendTo<GameAnalyticsService, FireBaseAnalyticsService>("Paid_Lvl" + Format4("%04d", level) + "_" + market);
  SendTo<GameAnalyticsService, FireBaseAnalyticsService>(p + "Pur_Shop_" + id + "_success_" + type + "_" +
                                                         market + "_" + std::to_string((level - 1) / 50 + 1));
  // The token goes to the game server only; the event server gets its one-way digest.
  try {
    analytics->SendDataEvent<online::CustomServerAnalyticsService>("PurchaseSuccess",
                                                                   PendingPurchases::Digest(purchase.token));
    engine::Debug::Log("CustomServerAnalyticsService SendDataEvent for PurchaseSuccess");
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
  }
  // The coins are read now, after the grant, so this is not the balance the player had when
  // paying.
  SendTo<GameAnalyticsService>("PurchaseSuccess:PurchaseToken:PlayerCoin" +
                               std::to_string(Data().PlayerCoin()) + ":PlayerDeviceId" +
                               online::PlayerPublicId());
}

// Tells the player and reports the failure. It touches no record, since records are made only for
// purchases reported as paid.
void ShopPurchaseHandler::PurchaseFailed(const payment::PurchaseModel& model) {
  engine::Debug::Log("*Purchase Failed*");
  ShowText("خرید شکست خورد!", "خرید شما از فروشگاه با شکست مواجه شد!");
  const std::string& id = model.PurchasedProduct.id;
  engine::Debug::Log(id);
  SendTo<GameAnalyticsService, FireBaseAnalyticsService>("Purchase_Failed_" + id);
  if (auto analytics = Analytics())
    analytics->SendDataEvent<online::CustomServerAnalyticsService>("Purchase_Failed_" + id,
                                                                   nlohmann::json(model).dump());
  SendTo<GameAnalyticsService>("PurchaseFailed:PurchaseToken:PlayerCoin" +
                               std::to_string(Data().PlayerCoin()) + ":PlayerDeviceId" +
                               online::PlayerPublicId());
}

// Does nothing without a popup manager or when the popup cannot be made, so the purchase flow goes
// on without the message.
void ShopPurchaseHandler::ShowText(const std::string& title, const std::string& text) {
  auto popups = foundation::FoundationServices::PopupManager();
  if (!popups) return;
  if (auto* popup = popups->ShowPopup<foundation::TextPopup>("TextPopup")) {
    popup->ChangeTitle(title);
    popup->ChangeText(text);
  }
}

}  // namespace home
