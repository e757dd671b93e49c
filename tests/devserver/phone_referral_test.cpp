/*
 * Tests phone-number linking, account transfer and deletion, and referral codes through the
 * server's procedures. A session asks for a one-time code and then verifies it, either to register
 * the number with a new account or to get the login id of the account that has it. Logging in with
 * that id opens the phone account, which may then take over the guest's referrals and delete the
 * guest. Waiting times and expiry are tested by moving the server's clock, followed by a new
 * login. The spelling of procedure names and fields is what goes over the wire, so it must not be
 * tidied up here.
 */
#include "tests/devserver/devserver_fixture.h"

namespace devserver_test {
namespace {

using ReferralTest = DevServerTest;

// Seconds from the start of year one to the start of 1970. Subtracting it turns the server's
// RetryTime into Unix time.
constexpr int64_t kUnixEpochSeconds = 62135596800;
constexpr const char* kPhone = "09121234567";

class PhoneTest : public DevServerTest {
 protected:
  json SendCode(const Session& who, const std::string& phone) {
    return Rpc(who, "send-phone-number-varification", {{"UserId", phone}, {"PhoneNumber", phone}});
  }
  // The verify requests carry the phone number under "UserId".
  json Verify(const Session& who, const char* procedure, const std::string& phone, const std::string& code) {
    return Rpc(who, procedure, {{"UserId", phone}, {"Code", code}});
  }
};

// The first procedure registers a number and refuses one that has an account; the second looks up
// an existing account and refuses a number without one.
constexpr const char* kSet = "varify-phoneNumber-and-set-number-to-account-data";
constexpr const char* kGet = "varify-phoneNumber-and-get-account-data";

TEST_F(PhoneTest, LinkingMovesTheGuestIntoANewPhoneAccountThatMayRetireTheGuest) {
  auto guest = Login("device-guest-0001");
  // The spaces around the number must be stripped by the server, which is checked by the bare
  // number in its reply.
  auto sent = SendCode(guest, " " + std::string(kPhone) + " ");
  ASSERT_EQ(sent["Result"], true) << sent.dump();
  EXPECT_EQ(sent["VarifyModel"]["PhoneNumber"], kPhone);
  // The retry time should lie two minutes ahead; five seconds of slack cover the time the test
  // itself takes.
  int64_t retrySeconds = sent["VarifyModel"]["RetryTime"].get<int64_t>() - kUnixEpochSeconds;
  EXPECT_NEAR(double(retrySeconds - std::time(nullptr)), 120.0, 5.0) << "seconds since year one";
  EXPECT_EQ(SendCode(guest, kPhone)["Result"], false) << "a second code before the retry time";

  // A single wrong guess does not use up the code: the right one is still accepted afterwards.
  auto wrong = Verify(guest, kSet, kPhone, "00000");
  EXPECT_EQ(wrong["Result"], false);
  EXPECT_EQ(wrong["AccountData"]["PhoneNumber"], "") << "an empty number means: invalid code";

  auto linked = Verify(guest, kSet, kPhone, "12345");
  ASSERT_EQ(linked["Result"], true) << linked.dump();
  EXPECT_EQ(linked["AccountData"]["PhoneNumber"], kPhone);
  // This UserId is a device id to log in with, not the account's user id.
  std::string deviceId = linked["AccountData"]["UserId"];
  ASSERT_GE(deviceId.size(), 10u);

  // The device logs in with the id it was given, then takes over the guest's referrals and deletes the guest.
  auto phoneAccount = Login(deviceId);
  // The verification already made the account, so this login finds it and does not create one.
  EXPECT_FALSE(phoneAccount.created);
  EXPECT_NE(phoneAccount.userId, guest.userId);
  // Read while the guest still exists, so that the code can be compared after the transfer.
  std::string guestCode = Rpc(guest, "get_my_referral_code")["Result"];
  auto transfer = Rpc(phoneAccount, "transfer_referral_model",
                      {{"oldPlayerId", guest.userId}, {"newPlayerId", phoneAccount.userId}});
  EXPECT_EQ(transfer["status"], 200);
  EXPECT_EQ(Rpc(phoneAccount, "get_my_referral_code")["Result"], guestCode);
  EXPECT_EQ(Rpc(phoneAccount, "delete_account", {{"playerId", guest.userId}})["status"], 200);
  EXPECT_EQ(Get(guest, "/v2/account")->status, 401) << "a deleted account's session is dead";
  EXPECT_EQ(Get(phoneAccount, "/v2/account")->status, 200);

  auto used = Rpc(phoneAccount, "Is_used_number", {{"UserId", "x"}, {"PhoneNumber", kPhone}});
  EXPECT_EQ(used["Result"], true);
  EXPECT_EQ(used["AccountData"]["UserId"], "") << "the login id is revealed only against a code";
}

TEST_F(PhoneTest, AnotherDeviceLogsIntoTheNumbersAccountWithAFreshCode) {
  auto first = Login("device-first-0001");
  SendCode(first, kPhone);
  std::string deviceId = Verify(first, kSet, kPhone, "12345")["AccountData"]["UserId"];

  auto second = Login("device-second-001");
  EXPECT_EQ(Rpc(second, "Is_used_number", {{"UserId", "x"}, {"PhoneNumber", kPhone}})["Result"], true);
  SendCode(second, kPhone);
  // The code is right, but the number already has an account, so registering it again fails.
  auto taken = Verify(second, kSet, kPhone, "12345");
  EXPECT_EQ(taken["Result"], false);
  EXPECT_EQ(taken["AccountData"]["PhoneNumber"], kPhone) << "a named number means: already registered";
  SendCode(second, "09129999999");
  EXPECT_EQ(Verify(second, kGet, "09129999999", "12345")["Result"], false) << "a number without an account";

  // One second more than the 120-second wait before another code may be requested.
  server->AdvanceClock(std::chrono::seconds(121));
  second = Login("device-second-001");
  SendCode(second, kPhone);
  auto login = Verify(second, kGet, kPhone, "12345");
  ASSERT_EQ(login["Result"], true);
  EXPECT_EQ(login["AccountData"]["UserId"], deviceId);
}

TEST_F(PhoneTest, CodesBelongToWhoAskedAndDieOfAgeOrGuessing) {
  auto owner = Login("device-owner-0001");
  auto stranger = Login("device-strange-01");
  SendCode(owner, kPhone);
  EXPECT_EQ(Verify(stranger, kSet, kPhone, "12345")["Result"], false) << "someone else's code";

  // After these five wrong guesses even the right code is refused.
  for (int i = 0; i < 5; ++i) Verify(owner, kSet, kPhone, "99999");
  EXPECT_EQ(Verify(owner, kSet, kPhone, "12345")["Result"], false) << "locked after five wrong guesses";

  server->AdvanceClock(std::chrono::seconds(121));
  owner = Login("device-owner-0001");
  // Once the wait is over a new code can be requested, despite the locked one before it.
  ASSERT_EQ(SendCode(owner, kPhone)["Result"], true);
  server->AdvanceClock(std::chrono::seconds(301));
  owner = Login("device-owner-0001");
  EXPECT_EQ(Verify(owner, kSet, kPhone, "12345")["Result"], false) << "expired";

  // Empty, too short, with dashes, and too long. The last code was requested 301 seconds ago, so
  // the retry wait cannot be what refuses these.
  for (const char* bad : {"", "12", "0912-123-4567", "0912123456789012"}) {
    EXPECT_EQ(SendCode(owner, bad)["Result"], false) << bad;
  }
}

TEST_F(PhoneTest, WithoutATestCodeEachCodeIsRandomAndReadableByTestsOnly) {
  devserver::DevServerConfig config;
  config.otpCode = "";
  // The login comes after the restart, so the session belongs to the server that runs with this
  // configuration.
  Restart(config);
  auto guest = Login("device-guest-0002");
  EXPECT_FALSE(server->PendingOneTimeCode(kPhone));
  ASSERT_EQ(SendCode(guest, kPhone)["Result"], true);
  auto code = server->PendingOneTimeCode(" " + std::string(kPhone));
  ASSERT_TRUE(code) << "looked up as the server normalises the number";
  EXPECT_EQ(code->size(), 6u);
  auto linked = Verify(guest, kSet, kPhone, *code);
  ASSERT_EQ(linked["Result"], true);
  EXPECT_FALSE(server->PendingOneTimeCode(kPhone)) << "a used code is gone";
  // Linking a number leaves the guest account in place; it goes when it is explicitly deleted.
  EXPECT_TRUE(server->HasAccount(guest.userId));
  EXPECT_EQ(Rpc(guest, "delete_account", {{"playerId", guest.userId}})["status"], 200);
  EXPECT_FALSE(server->HasAccount(guest.userId));
}

TEST_F(PhoneTest, OnlyTheReplacedGuestMayBeTransferredOrDeleted) {
  auto alice = Login("device-alice-0001");
  auto bob = Login("device-bob-000001");
  // Bob's account did not come from linking a phone number as alice, so he may neither take over
  // her referrals nor delete her.
  EXPECT_EQ(Rpc(bob, "transfer_referral_model",
                {{"oldPlayerId", alice.userId}, {"newPlayerId", bob.userId}})["status"],
            403);
  EXPECT_EQ(Rpc(bob, "delete_account", {{"playerId", alice.userId}})["status"], 403);
  EXPECT_EQ(Get(alice, "/v2/account")->status, 200);

  // Deleting oneself takes the account's objects with it.
  ASSERT_EQ(
      Send("PUT", bob, "/v2/storage",
           {{"objects",
             {{{"collection", "PlayerSavedData"}, {"key", "k"}, {"value", "{}"}, {"permission_read", 2}}}}})
          ->status,
      200);
  EXPECT_EQ(Rpc(bob, "delete_account", {{"playerId", bob.userId}})["status"], 200);
  // The object was stored with public read permission, so another player's listing would show it
  // if the deletion had left it behind.
  auto left = Json(Get(alice, "/v2/storage/PlayerSavedData?limit=10"))["objects"];
  EXPECT_TRUE(left.empty()) << left.dump();
  EXPECT_TRUE(Login("device-bob-000001").created) << "the device starts over as a new guest";
}

TEST_F(ReferralTest, ACodeCountsOncePerReferredPlayer) {
  auto referrer = Login("device-referrer-1");
  auto friend1 = Login("device-friend-001");
  auto friend2 = Login("device-friend-002");
  std::string code = Rpc(referrer, "get_my_referral_code")["Result"];
  ASSERT_EQ(code.size(), 8u);
  EXPECT_EQ(Rpc(referrer, "get_my_referral_code")["Result"], code) << "a player keeps one code";
  EXPECT_EQ(Rpc(referrer, "claim_reward_as_referrer")["Result"], 0);

  // The procedure answers with an array, and its first element holds the verdict. An answer of
  // another shape or an empty array counts as a refused claim.
  auto claim = [&](const Session& who, const std::string& entered) {
    auto answer = Rpc(who, "claim_reward_as_referred", {{"Id", entered}});
    return answer.is_array() && !answer.empty() && answer[0].value("Result", false);
  };
  EXPECT_FALSE(claim(referrer, code)) << "one's own code";
  EXPECT_FALSE(claim(friend1, "NOSUCHCODE"));
  // The failed attempt above must not mark the player as having claimed.
  EXPECT_EQ(Rpc(friend1, "has_claimed_referred")["Result"], false);
  EXPECT_TRUE(claim(friend1, code));
  EXPECT_FALSE(claim(friend1, code)) << "a second time";
  std::string lower = code;
  // The cast matters because std::tolower is undefined for negative char values.
  for (auto& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_TRUE(claim(friend2, lower)) << "codes ignore case";
  EXPECT_EQ(Rpc(friend1, "has_claimed_referred")["Result"], true);

  // The two friends' successful claims make 2; the refused and repeated ones are not counted.
  EXPECT_EQ(Rpc(referrer, "claim_reward_as_referrer")["Result"], 2);
  EXPECT_EQ(Rpc(referrer, "claim_reward_as_referrer")["Result"], 0) << "each referral is paid out once";
}

}  // namespace
}  // namespace devserver_test
