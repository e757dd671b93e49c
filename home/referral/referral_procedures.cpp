/*
 * Turns the referral server calls into typed answers and keeps the running total of referrals in
 * the local store. Each request goes through Call, which gets the client and session from the
 * gateway, and the answer text is then parsed. Failures reach the awaiting caller as exceptions,
 * but an empty answer to a code claim counts as a refusal. CollectNewReferrals joins the two
 * halves: it fetches the new count and adds it to the total.
 */
#include "home/referral/referral_procedures.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/popups/int_result_model.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/utils/bounded_count.h"
#include "online/nakama/nakama_manager.h"
#include "online/services/online_services.h"

namespace home {
namespace {

using foundation::JsonSerializationUtility;

// The procedure's answer text; a missing gateway, client or session fails here.
engine::Task<std::string> Call(std::string id, std::string payload) {
  // The gateway, client and session are held as shared pointers in the coroutine, so they stay
  // alive across the waits below.
  std::shared_ptr<online::NakamaManager> gateway = online::OnlineServices::NakamaManager();
  if (!gateway) throw std::runtime_error("no game-server gateway");
  std::shared_ptr<platform::nakama::NakamaClient> client = co_await gateway->GetClient();
  std::shared_ptr<platform::nakama::Session> session = co_await gateway->GetSession();
  if (!client) throw std::runtime_error("no game-server client");
  if (!session) throw std::runtime_error("no game-server session");
  platform::nakama::ApiRpc answer = co_await client->Rpc(session, id, payload);
  co_return answer.payload;
}

template <class T>
T Read(const std::string& id, const std::string& text) {
  std::optional<T> read = JsonSerializationUtility::Deserialize<T>(text);
  // An answer without a value becomes an exception naming the procedure, so it cannot pass for a
  // real zero, false or empty text.
  if (!read) throw std::runtime_error(id + " answered nothing");
  return *read;
}

}  // namespace

// Each answer is awaited into a local of its own: temporaries alive across a suspension are where
// coroutine code generation has gone wrong before.
engine::Task<std::string> ReferralProcedures::GetReferralId() {
  const std::string text = co_await Call("get_my_referral_code", "");
  co_return Read<StringResultModel>("get_my_referral_code", text).Result;
}

engine::Task<int> ReferralProcedures::GetUnclaimedReferrerReward() {
  const std::string text = co_await Call("claim_reward_as_referrer", "");
  const int n = Read<foundation::IntResultModel>("claim_reward_as_referrer", text).Result;
  if (n < 0) throw std::runtime_error("claim_reward_as_referrer answered a negative count");
  co_return n;
}

engine::Task<int> ReferralProcedures::CollectNewReferrals() {
  const int n = co_await GetUnclaimedReferrerReward();
  // Stored right after the answer with no wait between, so the count is kept even if whoever asked
  // has gone.
  UpdateReferralProgress(n);
  co_return n;
}

engine::Task<bool> ReferralProcedures::HasClaimedReferredReward() {
  const std::string text = co_await Call("has_claimed_referred", "");
  co_return Read<BoolResultModel>("has_claimed_referred", text).Result;
}

engine::Task<bool> ReferralProcedures::ClaimReferredReward(std::string referrerId) {
  ReferrerData body;
  body.Id = std::move(referrerId);
  const std::string payload = JsonSerializationUtility::Serialize(body);
  const std::string text = co_await Call("claim_reward_as_referred", payload);
  std::optional<std::vector<BoolResultModel>> answers =
      JsonSerializationUtility::Deserialize<std::vector<BoolResultModel>>(text);
  // The answer is a list, of which only the first entry counts; no value or an empty list gives
  // false.
  co_return answers && !answers->empty() && answers->front().Result;
}

void ReferralProcedures::UpdateReferralProgress(int newReferrals) {
  // Zero new referrals writes nothing. With 7 stored and 3 new, 10 is saved.
  if (newReferrals < 1) return;
  foundation::PrefManager::SaveInt(TotalReferralCountKey,
                                   foundation::SaturatingAdd(TotalReferralCount(), newReferrals));
}

int ReferralProcedures::TotalReferralCount() {
  // The stored number passes through BoundedCount at each read, so additions start from its result
  // too.
  return foundation::BoundedCount(foundation::PrefManager::LoadInt(TotalReferralCountKey, 0),
                                  TotalReferralCountKey);
}

}  // namespace home
