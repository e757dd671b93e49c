/*
 * Tests the client that queues event records, logs in for a token and sends the records in order,
 * against a real local server over TLS. A send call only queues; the work happens while the
 * harness runs frames, so tests wait with Received, RunUntil or Settled before they look at
 * results. Faults added to the server delay or refuse chosen requests, and the request list then
 * shows when the client logged in, retried or stayed quiet. Log captures check both what is
 * reported and which secrets are kept out.
 */
#include "online/event_server/data_event_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/world.h"
#include "tests/event_server/event_server_fixture.h"

namespace event_server_test {
namespace {

using ::testing::ElementsAre;
using LogLevel = engine::LogLevel;

// Every log line, so a test can look for what must never be there.
std::string AllLines(const engine::LogCapture& log) {
  std::string all;
  // Ending each line with a newline keeps a search from matching text that runs across two log
  // lines.
  for (const auto& line : log.Lines()) all += line.text + "\n";
  return all;
}

TEST_F(EventServerTest, FirstRecordLogsInThenSendsItWithTheToken) {
  engine::LogCapture log;
  auto& client = Client();
  client.SendRepeatingData({"firstOpen", "player-1", "12/18/2026 10:15:17"});
  // No frame has run since the call, so the record must still be in the queue.
  EXPECT_EQ(client.QueuedCount(), 1u) << "the send returns at once";
  ASSERT_TRUE(Received(1));

  EXPECT_THAT(Requests(), ElementsAre(kLogin, kRepeating));
  auto record = server->Received().at(0);
  EXPECT_TRUE(record.repeating);
  EXPECT_EQ(record.eventId, "firstOpen");
  EXPECT_EQ(record.userId, "player-1");
  EXPECT_EQ(record.data, "12/18/2026 10:15:17");
  EXPECT_EQ(record.login, 1);
  // The server has the record before the client has handled the answer, so the success line is
  // certain to be logged only once the flow has ended.
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(log.Contains("✅ Auth Success"));
  EXPECT_TRUE(log.Contains("EventSentSuccessfully"));
  EXPECT_EQ(AllLines(log).find("kashi-desktop-dev-password"), std::string::npos);
  EXPECT_EQ(AllLines(log).find("accessToken"), std::string::npos);
}

TEST_F(EventServerTest, ValidTokenSendsWithoutLoggingIn) {
  auto& client = Client();
  client.SendRepeatingData(Record("firstOpen"));
  ASSERT_TRUE(Received(1));
  client.SendReplacingData(Record("lastOpen"));
  ASSERT_TRUE(Received(2));

  EXPECT_THAT(Requests(), ElementsAre(kLogin, kRepeating, kReplacing));
  // Login number 1 again: the second record travelled on the token obtained for the first, though
  // it uses the other route.
  EXPECT_EQ(server->Received().at(1).login, 1);
  EXPECT_FALSE(server->Received().at(1).repeating);
}

TEST_F(EventServerTest, ExpiredTokenIsNeverSentAndALoginComesFirst) {
  auto& client = Client();
  client.SendReplacingData(Record("lastOpen"));
  ASSERT_TRUE(Received(1));
  // The server still takes the old token; the client must not offer it once its expiry has passed.
  now += 2h;
  client.SendReplacingData(Record("lastOpen"));
  ASSERT_TRUE(Received(2));

  EXPECT_THAT(Requests(), ElementsAre(kLogin, kReplacing, kLogin, kReplacing));
  // The record carries the number of the login behind its token; 2 shows that the new token was
  // used, not merely fetched.
  EXPECT_EQ(server->Received().at(1).login, 2);
}

TEST_F(EventServerTest, RecordsWaitingForTheFirstTokenShareOneLogin) {
  auto& client = Client();
  client.SendRepeatingData(Record("Purchase_Attempt_coins"));
  client.SendReplacingData(Record("lastOpen"));
  client.SendRepeatingData(Record("PurchaseSuccess"));
  // All three are queued before any frame runs, so none of them finds a token. One login has to
  // serve them all, and the order of the calls must hold across both routes.
  ASSERT_TRUE(Received(3));

  EXPECT_THAT(Requests(), ElementsAre(kLogin, kRepeating, kReplacing, kRepeating));
  EXPECT_EQ(server->Logins(), 1);
  std::vector<std::string> order;
  for (const auto& record : server->Received()) order.push_back(record.eventId);
  EXPECT_THAT(order, ElementsAre("Purchase_Attempt_coins", "lastOpen", "PurchaseSuccess"));
}

TEST_F(EventServerTest, TokenWithAnUnreadableExpiryServesTheWaitingRecordsOnly) {
  // The texts include a plain word and a date with a day February does not have. The token still
  // serves the records that waited for it, but cannot be reused later, since nobody can tell when
  // it ends.
  for (const char* expiry : {"soon", "2026-02-30T10:00:00Z", ""}) {
    SCOPED_TRACE(expiry);
    // The server is shared by all rounds, so its request list is emptied for the counts below to
    // start from zero.
    server->ClearRequests();
    server->SetExpiryText(expiry);
    auto& client = Client();
    client.SendRepeatingData(Record("a"));
    client.SendRepeatingData(Record("b"));
    // Three requests are the login, a and b. Only then is c sent, so it cannot count as one of the
    // waiting records.
    ASSERT_TRUE(RunUntil([&] { return Requests().size() >= 3; }));
    client.SendRepeatingData(Record("c"));
    // Five requests, because c needs a login of its own.
    ASSERT_TRUE(RunUntil([&] { return Requests().size() >= 5; }));
    EXPECT_THAT(Requests(), ElementsAre(kLogin, kRepeating, kRepeating, kLogin, kRepeating));
  }
}

TEST_F(EventServerTest, ValuesAreEscapedSoTheBodyStaysJson) {
  struct Case {
    std::string sent;
    std::string arrives;
  };
  // Covers quotes, backslashes, control characters that JSON forbids unescaped, and text beyond
  // ASCII. The byte 0xFF is not valid UTF-8 and arrives as U+FFFD, encoded EF BF BD. The last
  // value looks like JSON itself and must stay a plain string, not become a field.
  const std::vector<Case> cases = {
      {R"(say "hi")", R"(say "hi")"},
      {R"(C:\path\"quoted\")", R"(C:\path\"quoted\")"},
      {"line\nbreak\ttab\x01", "line\nbreak\ttab\x01"},
      {"سلام دنیا", "سلام دنیا"},
      {"bad \xff byte", "bad \xEF\xBF\xBD byte"},
      {R"({"EventId":"forged"})", R"({"EventId":"forged"})"},
  };
  auto& client = Client();
  // Each value goes out as both event id and data, so both fields are tested. Records arrive in
  // sending order, which lets the loop below match them by index.
  for (const auto& c : cases) client.SendRepeatingData({c.sent, "user \"q\"", c.sent});
  ASSERT_TRUE(Received(cases.size()));
  auto received = server->Received();
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(received[i].eventId, cases[i].arrives);
    EXPECT_EQ(received[i].data, cases[i].arrives);
    EXPECT_EQ(received[i].userId, "user \"q\"");
  }
}

TEST_F(EventServerTest, RefusedLoginLogsItsStatusButNeitherAnswerNorCredentials) {
  engine::LogCapture log;
  auto settings = Settings();
  settings.authToken = "not-the-password";
  settings.loginAttempts = 2;
  auto& client = Client(settings);
  client.SendRepeatingData(Record("firstOpen"));
  ASSERT_TRUE(Settled());

  EXPECT_THAT(Requests(), ElementsAre("POST /api/auth/login 401", "POST /api/auth/login 401"));
  EXPECT_TRUE(log.Contains("❌ Auth Failed: "));
  EXPECT_TRUE(log.Contains("Response Code: 401"));
  // Two refused attempts at two error lines each.
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
  const std::string all = AllLines(log);
  EXPECT_EQ(all.find("not-the-password"), std::string::npos);
  EXPECT_EQ(all.find("kashi-desktop"), std::string::npos);
  EXPECT_EQ(all.find("invalid credentials"), std::string::npos) << "the answer's body stays out of the log";
  EXPECT_EQ(all.find("Response Text"), std::string::npos);
  // A refused login does not cost the record: it stays queued for a later attempt.
  EXPECT_EQ(client.QueuedCount(), 1u);
  EXPECT_TRUE(server->Received().empty());
}

TEST_F(EventServerTest, LoginsBackOffWhileRefusedAndTheWaitingRecordLeavesOnceAccepted) {
  // The fault answers the first two logins with 503 and then runs out, so the third succeeds
  // without another send call. This needs default settings that allow at least three attempts.
  server->AddFault({"POST /api/auth/login", 0ms, 503, devserver::Corruption::kNone, 2});
  auto& client = Client();
  client.SendRepeatingData(Record("firstOpen"));
  ASSERT_TRUE(Received(1));
  EXPECT_THAT(Requests(),
              ElementsAre("POST /api/auth/login 503", "POST /api/auth/login 503", kLogin, kRepeating));
}

TEST_F(EventServerTest, GivesUpAfterAFewLoginsKeepsTheRecordsAndNothingRunsUntilTheNextOne) {
  // This fault does not wear off by itself; it lasts until ClearFaults.
  server->AddFault({"POST /api/auth/login", 0ms, 503, devserver::Corruption::kNone, -1});
  auto settings = Settings();
  settings.loginAttempts = 3;
  auto& client = Client(settings);
  client.SendRepeatingData(Record("firstOpen"));
  ASSERT_TRUE(Settled()) << "no flow waits on, polling, after the last attempt";
  EXPECT_EQ(Requests().size(), 3u);
  EXPECT_EQ(client.QueuedCount(), 1u);
  // Further frames must not bring a fourth login: after giving up, only a new send starts the
  // client again.
  harness.Frames(30);
  EXPECT_EQ(Requests().size(), 3u);

  server->ClearFaults();
  client.SendReplacingData(Record("lastOpen"));
  ASSERT_TRUE(Received(2));
  // Three refused logins, one accepted, then the two records, the older one first.
  EXPECT_EQ(Requests().size(), 6u);
  EXPECT_EQ(server->Received().at(0).eventId, "firstOpen");
  EXPECT_EQ(server->Received().at(1).eventId, "lastOpen");
}

TEST_F(EventServerTest, ServerDownThenBackSendsEverythingThatWaited) {
  // The client keeps the address it was given, so the restarted server has to listen on the same
  // port to be found.
  const int port = server->Port();
  server->Stop();
  auto settings = Settings();
  settings.loginAttempts = 2;
  auto& client = Client(settings);
  engine::LogCapture log;
  client.SendRepeatingData(Record("firstOpen"));
  ASSERT_TRUE(Settled());
  // Code 0 stands for no HTTP answer at all, here because nothing is listening.
  EXPECT_TRUE(log.Contains("Response Code: 0"));
  EXPECT_EQ(client.QueuedCount(), 1u);

  StartServer(devserver::EventServerConfig{}, port);
  client.SendReplacingData(Record("lastOpen"));
  ASSERT_TRUE(Received(2));
  EXPECT_THAT(Requests(), ElementsAre(kLogin, kRepeating, kReplacing));
}

TEST_F(EventServerTest, FullQueueDropsTheOldestRecord) {
  // With every login refused, records pile up and the limit of two comes into play.
  server->AddFault({"POST /api/auth/login", 0ms, 503, devserver::Corruption::kNone, -1});
  auto settings = Settings();
  settings.maxQueuedRecords = 2;
  settings.loginAttempts = 1;
  auto& client = Client(settings);
  engine::LogCapture log;
  for (const char* id : {"one", "two", "three"}) client.SendRepeatingData(Record(id));
  // The limit is applied during the send call, before any frame runs: adding three drops one and
  // logs one warning.
  EXPECT_EQ(client.QueuedCount(), 2u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  ASSERT_TRUE(Settled());

  server->ClearFaults();
  // The queue holds two and three, so adding four pushes out two, and three and four are left to
  // send.
  client.SendRepeatingData(Record("four"));
  ASSERT_TRUE(Received(2));
  // Waits for the flow to end, so that a third record could not arrive after the check.
  ASSERT_TRUE(Settled());
  std::vector<std::string> order;
  for (const auto& record : server->Received()) order.push_back(record.eventId);
  EXPECT_THAT(order, ElementsAre("three", "four"));
}

TEST_F(EventServerTest, RejectedTokenIsDroppedSoTheNextRecordLogsIn) {
  auto& client = Client();
  client.SendRepeatingData(Record("a"));
  ASSERT_TRUE(Received(1));
  // A restarted server no longer knows the token the client holds.
  server->AddFault({"POST /api/events/unlimited", 0ms, 401, devserver::Corruption::kNone, 1});
  client.SendRepeatingData(Record("b"));
  // Sending c before the 401 has been handled could let it go out on the old token; waiting for
  // the token to be dropped makes the second login certain.
  ASSERT_TRUE(RunUntil([&] { return !client.HasToken(); }));
  client.SendRepeatingData(Record("c"));
  ASSERT_TRUE(Received(2));
  EXPECT_THAT(Requests(),
              ElementsAre(kLogin, kRepeating, "POST /api/events/unlimited 401", kLogin, kRepeating));
}

TEST_F(EventServerTest, UntrustedCertificateFailsTheLoginAndTrustedCaSends) {
  engine::LogCapture log;
  auto untrusted = Settings();
  // Without the extra CA file the client has no reason to accept the test server's certificate.
  untrusted.extraCaFile.clear();
  untrusted.loginAttempts = 1;
  auto& refused = Client(untrusted);
  refused.SendRepeatingData(Record("firstOpen"));
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(log.Contains("❌ Auth Failed: "));
  // The handshake fails before any HTTP exchange, so there is no status to report.
  EXPECT_TRUE(log.Contains("Response Code: 0"));
  EXPECT_TRUE(Requests().empty()) << "no request passes a failed handshake";
  EXPECT_FALSE(refused.HasToken());

  // A certificate for another host fails as well, even from the trusted CA.
  devserver::EventServerConfig otherHost;
  auto identity = devserver::TlsIdentity::Make({"DNS:events.example"});
  otherHost.certPem = identity.certPem;
  otherHost.keyPem = identity.keyPem;
  StartServer(otherHost);
  // Puts this identity's CA where the client looks for trusted ones. The chain is then valid and
  // the host name is the only thing left to refuse.
  devserver::WritePrivateFile(caFile, identity.caPem);
  auto& wrongName = Client();
  wrongName.SendRepeatingData(Record("firstOpen"));
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(Requests().empty());

  StartServer(devserver::EventServerConfig{});
  auto& trusted = Client();
  trusted.SendRepeatingData(Record("firstOpen"));
  ASSERT_TRUE(Received(1));
  EXPECT_THAT(Requests(), ElementsAre(kLogin, kRepeating));
}

TEST_F(EventServerTest, MissingConfigurationSendsNothingAndSaysNothing) {
  // Points the assets at a folder without the configuration. The record is then not even queued,
  // and nothing is logged.
  harness.world().assets().SetRoots({folder / "no-assets"});
  engine::LogCapture log;
  auto& client = Client();
  client.SendRepeatingData(Record("firstOpen"));
  EXPECT_EQ(client.QueuedCount(), 0u);
  // Gives a wrongly started flow a few frames in which to send or log something.
  harness.Frames(5);
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EventServerTest, DestroyingTheClientEndsItsFlow) {
  // Holds up the login long enough for the client to be destroyed in the middle of it.
  server->AddFault({"POST /api/auth/login", 300ms, 0, devserver::Corruption::kNone, 1});
  auto& client = Client();
  client.SendRepeatingData(Record("firstOpen"));
  harness.Frames(2);
  // Makes sure a flow is really running; otherwise its absence later would prove nothing.
  EXPECT_GT(harness.world().tasks().RunningCount(), 0u);
  // The fixture owns the clients, so this destroys the one in use, and the reference above must
  // not be touched afterwards.
  clients.clear();
  ASSERT_TRUE(Settled());
  harness.Frames(30);
  EXPECT_TRUE(server->Received().empty());
}

}  // namespace
}  // namespace event_server_test
