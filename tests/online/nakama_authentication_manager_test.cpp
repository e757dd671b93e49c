/*
 * Checks the phone-account calls at two levels: the JSON their records read and write, with no
 * server, and the calls themselves against a test server that can be told to fail. The fixture
 * logs in and clears the log before a test body runs, so log counts cover only what the test did.
 * Outcomes are judged by the returned record or status and by the log, which must not show the
 * phone number.
 */
#include "online/nakama/nakama_authentication_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/nakama/gateway_fixture.h"

namespace {

using foundation::JsonSerializationUtility;
using online::SmsVarifyRequestResultModel;
using online::VarifiedLinkAccountModel;

constexpr char kPhone[] = "09121234567";

TEST(PhoneAccountRecordsTest, AnswersReadMissingMembersAndNestedRecordsAsDefaults) {
  auto bare = JsonSerializationUtility::Deserialize<SmsVarifyRequestResultModel>(R"({"Result":true})");
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->Result);
  EXPECT_EQ(bare->VarifyModel.UserId, "");
  EXPECT_EQ(bare->VarifyModel.PhoneNumber, "");
  EXPECT_EQ(bare->VarifyModel.RetryTime, 0);

  // Extra and More belong to neither record and are skipped without failing the parse. 63900000000
  // does not fit in 32 bits, so a narrower RetryTime would break the check below.
  auto refused = JsonSerializationUtility::Deserialize<SmsVarifyRequestResultModel>(
      R"({"Result":false,"VarifyModel":{"PhoneNumber":"0912","RetryTime":63900000000,"Extra":1},"More":[]})");
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->Result);
  EXPECT_EQ(refused->VarifyModel.PhoneNumber, "0912") << "a refusal keeps what it carries";
  EXPECT_EQ(refused->VarifyModel.RetryTime, 63900000000);

  auto nullNested = JsonSerializationUtility::Deserialize<VarifiedLinkAccountModel>(
      R"({"Result":false,"AccountData":null})");
  ASSERT_TRUE(nullNested);
  EXPECT_EQ(nullNested->AccountData.PhoneNumber, "");
}

// Whole strings are compared, so a renamed, reordered or recased member fails here. The code must
// stay text: as a number, 01234 would lose its leading zero.
TEST(PhoneAccountRecordsTest, RequestsNameTheirMembersInOrder) {
  EXPECT_EQ(JsonSerializationUtility::Serialize(online::VarificationRequestModel{kPhone, "01234"}),
            R"({"UserId":"09121234567","Code":"01234"})")
      << "the number goes under UserId, the code as text";
  EXPECT_EQ(JsonSerializationUtility::Serialize(online::PhoneNumberCheck{"device-1", kPhone}),
            R"({"UserId":"device-1","PhoneNumber":"09121234567"})");
  EXPECT_EQ(JsonSerializationUtility::Serialize(online::TransferReferralDataModel{"old", "new"}),
            R"({"oldPlayerId":"old","newPlayerId":"new"})");
  EXPECT_EQ(JsonSerializationUtility::Serialize(online::DeleteAccountRequestModel{"old"}),
            R"({"playerId":"old"})");
}

class PhoneProceduresTest : public gatewaytest::GatewayTest {
 protected:
  PhoneProceduresTest() {
    // The server has to be up before a session is asked for, and the log is cleared last so that
    // login lines do not count against a test.
    StartServer();
    Await(Manager().GetSession());
    _log.Clear();
  }
  online::NakamaAuthenticationManager& Procedures() { return *Manager().NakamaAuthenticationManager; }
  int LinesStartingWith(const std::string& prefix) const {
    int count = 0;
    // With position 0, rfind can match only at the start of the line; the comparison then adds 1
    // or 0.
    for (const auto& line : _log.Lines()) count += line.text.rfind(prefix, 0) == 0;
    return count;
  }
  void ExpectNoLineHolds(const std::string& secret) const {
    for (const auto& line : _log.Lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
};

TEST_F(PhoneProceduresTest, ACodeSentAndVerifiedLinksTheNumber) {
  auto sent = Await(Procedures().SendPhoneNumberVerification({kPhone, kPhone}));
  ASSERT_TRUE(sent.Result);
  EXPECT_EQ(sent.VarifyModel.PhoneNumber, kPhone);
  // 62135596800 is the number of seconds from year 1 to 1970, so a time counted from 1970, about
  // 1.7 billion, would fail.
  EXPECT_GT(sent.VarifyModel.RetryTime, 62135596800) << "seconds counted from year one";
  auto code = _server->PendingOneTimeCode(kPhone);
  ASSERT_TRUE(code);

  // The wrong code goes first, so the right one succeeding afterwards also shows that a refusal
  // does not use the code up.
  auto wrong = Await(Procedures().VarifyPhoneNumberToSetAccountData({kPhone, "00000"}));
  EXPECT_FALSE(wrong.Result);
  EXPECT_EQ(wrong.AccountData.PhoneNumber, "");
  auto linked = Await(Procedures().VarifyPhoneNumberToSetAccountData({kPhone, *code}));
  ASSERT_TRUE(linked.Result);
  EXPECT_EQ(linked.AccountData.PhoneNumber, kPhone);
  EXPECT_FALSE(linked.AccountData.UserId.empty());
  EXPECT_TRUE(Await(Procedures().IsPhoneNumberUsed({"x", kPhone})).Result);

  EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0);
  ExpectNoLineHolds(*code);
  ExpectNoLineHolds(kPhone);
}

TEST_F(PhoneProceduresTest, StatusAnswersPassThroughUnchanged) {
  std::string self = Await(Manager().GetSession())->UserId();
  // The caller is the new player here and a stranger the old one. The server's 403 must come back
  // as it is, not as the 400 that stands for a failed call.
  EXPECT_EQ(Await(Procedures().TransferReferralData({"someone-else", self})), 403);
  EXPECT_EQ(Await(Procedures().DeleteAccount({"someone-else"})), 403);
  EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0) << "a refusal is an answer";
}

// Calls that return a record must yield an empty one with Result false, and calls that return a
// status must yield 400 whatever went wrong: transfer_referral_model is answered with 503 and
// still gives 400.
TEST_F(PhoneProceduresTest, FailedCallsYieldTheFailureResultAndOneLogLine) {
  struct Case {
    const char* procedure;
    devserver::Corruption corruption;
    int status;
  };
  const Case cases[] = {
      {"send-phone-number-varification", devserver::Corruption::kPayload, 0},
      {"varify-phoneNumber-and-set-number-to-account-data", devserver::Corruption::kBody, 0},
      {"varify-phoneNumber-and-get-account-data", devserver::Corruption::kNone, 500},
      {"Is_used_number", devserver::Corruption::kPayload, 0},
      {"transfer_referral_model", devserver::Corruption::kNone, 503},
      {"delete_account", devserver::Corruption::kPayload, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.procedure);
    // All rounds share one server and one log. Without both resets, earlier faults would stay in
    // place and the error count would be 2 in the second round.
    _log.Clear();
    _server->ClearFaults();
    _server->AddFault({.route = std::string("POST /v2/rpc/") + c.procedure,
                       .status = c.status,
                       .corruption = c.corruption});
    // A std::string is needed because == on the const char* would compare addresses, not text.
    std::string procedure = c.procedure;
    if (procedure == "send-phone-number-varification") {
      auto answer = Await(Procedures().SendPhoneNumberVerification({kPhone, kPhone}));
      EXPECT_FALSE(answer.Result);
      EXPECT_EQ(answer.VarifyModel.PhoneNumber, "");
    } else if (procedure == "transfer_referral_model") {
      EXPECT_EQ(Await(Procedures().TransferReferralData({"a", "b"})), 400);
    } else if (procedure == "delete_account") {
      EXPECT_EQ(Await(Procedures().DeleteAccount({"a"})), 400);
    } else {
      VarifiedLinkAccountModel answer;
      if (procedure == "Is_used_number")
        answer = Await(Procedures().IsPhoneNumberUsed({"x", kPhone}));
      else if (procedure == "varify-phoneNumber-and-get-account-data")
        answer = Await(Procedures().VarifyPhoneNumberToGetAccountData({kPhone, "12345"}));
      else
        answer = Await(Procedures().VarifyPhoneNumberToSetAccountData({kPhone, "12345"}));
      EXPECT_FALSE(answer.Result);
      EXPECT_EQ(answer.AccountData.PhoneNumber, "");
    }
    // One error in total and one line with the procedure's name: together they rule out both a
    // silent failure and one reported twice.
    EXPECT_EQ(_log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(LinesStartingWith("RPC Error " + procedure + ": "), 1);
    ExpectNoLineHolds(kPhone);
  }
}

}  // namespace
