/*
 * Calls purchase validation and gift code deletion on a loopback devserver and checks that an
 * answer, a refusal and a failed call can be told apart. The fixture starts the server with one
 * refused product and logs in; Validate and Delete then each await a single procedure. Afterwards
 * the cases count lines in the shared log, and some also search it for the purchase token.
 */
#include <gtest/gtest.h>

#include "online/nakama/nakama_gift_code_manager.h"
#include "online/shop/nakama_shop_manager.h"
#include "tests/update/update_fixture.h"

namespace {

using online::DeleteGiftCodeInput;
using online::PurchaseValidationRequestModel;

// Distinctive text, so a match in the log can only come from the token sent with the request.
constexpr char kPurchaseToken[] = "myket-token-5d1e07aa93";

class ServerProceduresTest : public updatetest::UpdateServerTest {
 protected:
  ServerProceduresTest() {
    devserver::DevServerConfig config;
    // A false verdict for this product alone; coins_500 has no entry here and is expected to pass.
    config.purchaseVerdicts["coins_refused"] = false;
    StartServerWith(config);
    // Logged in before each case, so its lines hold only what the procedure writes.
    Await(Manager().GetSession());
  }
  online::PurchaseValidationResultModel Validate(const std::string& product) {
    return Await(Manager().NakamaShopManager->ValidatePurchase(
        PurchaseValidationRequestModel{kPurchaseToken, product}));
  }
  int Delete(const std::string& code) {
    return Await(Manager().NakamaGiftCodeManager->DeleteGiftCode(DeleteGiftCodeInput{code})).status;
  }
  int ErrorLines() const { return CountLinesAt(engine::LogLevel::Error, ""); }
  // Looks at lines of every level, and each line holding the text fails on its own.
  void ExpectNoLineHolds(const std::string& secret) const {
    for (const auto& line : _log.Lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
};

TEST_F(ServerProceduresTest, ValidPurchase) {
  auto valid = Validate("coins_500");
  EXPECT_TRUE(valid.Result);
  EXPECT_TRUE(valid.Answered);
  EXPECT_EQ(valid.Description, "valid");
  EXPECT_EQ(ErrorLines(), 0);
  ExpectNoLineHolds(kPurchaseToken);
}

TEST_F(ServerProceduresTest, RefusedPurchase) {
  // The false verdict gives Result false with Answered true. A failed call gives false for both,
  // so callers need Answered to separate the two.
  auto refused = Validate("coins_refused");
  EXPECT_FALSE(refused.Result);
  EXPECT_TRUE(refused.Answered) << "the caller must tell a refusal from a failed call";
  EXPECT_EQ(refused.Description, "invalid");
  EXPECT_EQ(ErrorLines(), 0) << "a refusal is an answer, not a failure";
}

// An unreadable payload, an unreadable body and a status of 500 must all end in the same result
// and a single error line.
TEST_F(ServerProceduresTest, ValidationFailuresReadAsInvalid) {
  struct Case {
    const char* name;
    devserver::RouteFault fault;
  };
  const Case cases[] = {
      {"payload not JSON",
       {.route = "POST /v2/rpc/validate_myket_purchase", .corruption = devserver::Corruption::kPayload}},
      {"body not JSON",
       {.route = "POST /v2/rpc/validate_myket_purchase", .corruption = devserver::Corruption::kBody}},
      {"server error", {.route = "POST /v2/rpc/validate_myket_purchase", .status = 500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Log and faults outlive an iteration, so both are cleared; otherwise the second case would
    // count two error lines and run under two faults.
    _log.Clear();
    _server->ClearFaults();
    _server->AddFault(c.fault);
    auto result = Validate("coins_500");
    EXPECT_FALSE(result.Result);
    EXPECT_FALSE(result.Answered);
    EXPECT_EQ(result.Description, "");
    EXPECT_EQ(ErrorLines(), 1);
    ASSERT_FALSE(_log.Lines().empty());
    // rfind with position 0 matches only at the start of the text, and each match adds 1 to the
    // count.
    int prefixed = 0;
    for (const auto& line : _log.Lines())
      prefixed += line.text.rfind("RPC Error purchase_validation: ", 0) == 0;
    EXPECT_EQ(prefixed, 1);
    ExpectNoLineHolds(kPurchaseToken);
  }
}

TEST_F(ServerProceduresTest, DeletingARedeemedCodeRemovesItsObject) {
  // The first deletion finds this object and answers 200; the second finds it gone and answers
  // 404.
  _server->WriteSystemObject("GiftCode", "NOWRUZ-1405", R"({"coins":100})");
  EXPECT_EQ(Delete("NOWRUZ-1405"), 200) << "the code went as the object's key";
  EXPECT_EQ(Delete("NOWRUZ-1405"), 404) << "the server's own status comes back unchanged";
  EXPECT_EQ(ErrorLines(), 0);
}

// Covers a 503 from the server and a reply whose payload cannot be read. Both come back as 500, so
// a failed call's own status is not passed on, unlike the 404 for a code that is gone.
TEST_F(ServerProceduresTest, DeletionFailuresAnswer500) {
  for (auto corruption : {devserver::Corruption::kNone, devserver::Corruption::kPayload}) {
    _log.Clear();
    _server->ClearFaults();
    devserver::RouteFault fault{.route = "POST /v2/rpc/delete_gift_code", .corruption = corruption};
    // Without corruption the fault needs a failing status to make the call fail.
    if (corruption == devserver::Corruption::kNone) fault.status = 503;
    _server->AddFault(fault);
    EXPECT_EQ(Delete("NOWRUZ-1405"), 500);
    EXPECT_EQ(ErrorLines(), 1);
    int prefixed = 0;
    for (const auto& line : _log.Lines()) prefixed += line.text.rfind("RPC Error delete_gift_code ", 0) == 0;
    EXPECT_EQ(prefixed, 1) << "a space, no colon, before the message";
  }
}

}  // namespace
