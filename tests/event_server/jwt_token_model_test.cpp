/*
 * Pins down how the client turns a login answer into a token with an expiry, and how it spells an
 * endpoint address. Date text is parsed on its own first, then through whole answers, where an
 * expiry that cannot be read must leave a token that already counts as expired.
 */
#include "online/event_server/jwt_token_model.h"

#include <gtest/gtest.h>

#include <chrono>

#include "online/event_server/server_connection_model.h"

namespace {

using namespace std::chrono;
using online::event_server::JwtTokenModel;
using online::event_server::ParseUtcDateTime;

TEST(JwtTokenModelTest, ExpiryForms) {
  const auto base = sys_days(year(2026) / 12 / 18) + hours(10) + minutes(15) + seconds(17);
  struct Case {
    const char* text;
    system_clock::time_point expected;
  };
  // A fraction keeps seven digits, so .1234567 is 123456700 ns. An offset is subtracted to reach
  // UTC: 10:15:17.5+03:30 becomes 06:45:17.5. Years 9999 and 1 lie outside a 64-bit nanosecond
  // clock and clamp to its ends instead of wrapping.
  const Case readable[] = {
      {"2026-12-18T10:15:17Z", base},
      {"2026-12-18T10:15:17", base},
      {"2026-12-18 10:15:17z", base},
      {"2026-12-18T10:15:17.1234567Z", base + nanoseconds(123456700)},
      {"2026-12-18T10:15:17.5+03:30", base + milliseconds(500) - hours(3) - minutes(30)},
      {"2026-12-18T10:15:17-01:00", base + hours(1)},
      {"9999-12-31T23:59:59.9999999Z", system_clock::time_point::max()},
      {"0001-01-01T00:00:00Z", system_clock::time_point::min()},
  };
  for (const auto& c : readable) {
    SCOPED_TRACE(c.text);
    auto parsed = ParseUtcDateTime(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, c.expected);
  }
  // Refused here are impossible dates and hours, missing seconds, a dot without digits, an offset
  // without its colon and trailing text.
  for (const char* unreadable :
       {"", "soon", "12/18/2026 10:15:17", "2026-02-30T10:00:00Z", "2026-12-18T24:00:00Z", "2026-12-18T10:15",
        "2026-12-18T10:15:17.Z", "2026-12-18T10:15:17+0330", "2026-12-18T10:15:17Z junk", "1766052917"}) {
    SCOPED_TRACE(unreadable);
    EXPECT_FALSE(ParseUtcDateTime(unreadable).has_value());
  }
}

TEST(JwtTokenModelTest, LoginAnswerReadByNameWithUnreadableExpiryAsExpired) {
  const auto now = system_clock::now();
  EXPECT_FALSE(JwtTokenModel{}.IsValidAt(now)) << "a fresh model counts as expired";

  auto full = JwtTokenModel::FromLoginAnswer(
      R"({"tokenType":"Bearer","expiresAtUtc":"2999-01-01T00:00:00Z","accessToken":"abc","extra":{}})");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->accessToken, "abc");
  EXPECT_TRUE(full->IsValidAt(now));

  // Missing, unparsable and numeric expiries all keep the access token but set the earliest time,
  // so validity fails at once.
  for (const char* answer : {R"({"accessToken":"abc"})", R"({"accessToken":"abc","expiresAtUtc":"later"})",
                             R"({"accessToken":"abc","expiresAtUtc":1767225600})"}) {
    SCOPED_TRACE(answer);
    auto token = JwtTokenModel::FromLoginAnswer(answer);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->accessToken, "abc");
    EXPECT_EQ(token->expiresAtUtc, system_clock::time_point::min());
    EXPECT_FALSE(token->IsValidAt(now));
  }
  EXPECT_FALSE(JwtTokenModel::FromLoginAnswer("<html>login</html>"));
  EXPECT_FALSE(JwtTokenModel::FromLoginAnswer(R"(["accessToken"])"));
}

TEST(JwtTokenModelTest, EndpointAddressIsAlwaysHttps) {
  EXPECT_EQ(online::event_server::EndpointAddress({"events.example", 8443, "/api/events"}),
            "https://events.example:8443/api/events");
}

}  // namespace
