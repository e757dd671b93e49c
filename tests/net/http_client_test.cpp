/*
 * Exercises the HTTP client over real loopback sockets, with a harness whose frames are stepped in
 * real time while a server thread answers. A test builds a request, passes the client's task to
 * Await or spawns it itself, and checks either the response or the kind and text of the HttpError.
 * Around that it watches the client's active count, the world's running tasks and the outside
 * wait, which must return to idle once exchanges end or are abandoned. The TLS tests at the end
 * use throw-away certificates, which have to be made before the server that loads them.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/outside_wait.h"
#include "platform/engine/task_combinators.h"
#include "tests/net/loopback.h"

using namespace platform::net;
using engine::testkit::Harness;
using nettest::Await;

namespace {

// The default limit of 5 seconds is below the 10 that Await allows, so a stuck exchange reports
// its own timeout before the test driver gives up.
HttpRequest Request(std::string method, std::string url, std::string body = "", double timeout = 5) {
  HttpRequest request;
  request.method = std::move(method);
  request.url = std::move(url);
  request.body = std::move(body);
  request.timeoutSeconds = timeout;
  return request;
}

// What an exchange ended with when it failed.
struct Failure {
  // The text is copied out of the exception, which is gone once the catch block ends.
  HttpErrorKind kind;
  std::string message;
};

// Catches HttpError alone: if the wall limit runs out, Await's own exception passes through and
// fails the test. An unexpected success is recorded with ADD_FAILURE, which does not return, so a
// placeholder result follows; the test is already marked as failed by then.
template <class T>
Failure FailureOf(Harness& harness, engine::Task<T> task, double wallLimit = 10) {
  try {
    Await(harness, std::move(task), wallLimit);
  } catch (const HttpError& e) {
    return {e.kind(), e.what()};
  }
  ADD_FAILURE() << "the exchange succeeded";
  return {HttpErrorKind::Transport, ""};
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sends back what arrived, joined by bars, so one string comparison checks method, body and
    // headers together. A header that was not sent leaves its field empty.
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.status = req.method == "POST" ? 201 : 200;
      res.set_header("X-Reply", "yes");
      res.set_content(req.method + "|" + req.body + "|" + req.get_header_value("X-Test") + "|" +
                          req.get_header_value("Content-Length"),
                      "text/plain");
    };
    auto& s = _server.server();
    s.Get("/echo", echo);
    s.Post("/echo", echo);
    s.Put("/echo", echo);
    s.Delete("/echo", echo);
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nope", "text/plain");
    });
    // Records the highest number of requests that were inside this handler at once. The sleep
    // holds each one open long enough for others to overlap with it.
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      int now = ++_inFlight;
      int seen = _maxInFlight.load();
      // A failed exchange reloads seen, so the loop ends either when our value is stored or when a
      // higher one is already there. With now at 3 and seen at 1, if another thread stores 2
      // first, seen becomes 2 and the next try stores 3; had it stored 4, the loop would stop.
      while (now > seen && !_maxInFlight.compare_exchange_weak(seen, now)) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      --_inFlight;
      res.set_content("late", "text/plain");
    });
    // Starts last, so the handlers are in place before the first request can arrive.
    _server.Start();
  }

  Harness _harness;
  nettest::LoopbackServer<> _server;
  std::atomic<int> _inFlight{0};
  std::atomic<int> _maxInFlight{0};
};

TEST_F(HttpClientTest, MethodsCarryTheirBodiesAndHeaders) {
  HttpClient client;
  struct Case {
    std::string method;
    std::string body;
    int status;
    std::string echoed;  // method|body|X-Test|Content-Length as the server saw them
  };
  // Content-Length is the last field: 7 for {"a":1}, an explicit 0 for a POST without a body, and
  // empty for GET and DELETE, which send no such header.
  const std::vector<Case> cases = {
      {"GET", "", 200, "GET||t|"},       {"POST", "{\"a\":1}", 201, "POST|{\"a\":1}|t|7"},
      {"POST", "", 201, "POST||t|0"},    {"PUT", "{\"objects\":[]}", 200, "PUT|{\"objects\":[]}|t|14"},
      {"DELETE", "", 200, "DELETE||t|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.body);
    HttpRequest request = Request(c.method, _server.Url("/echo"), c.body);
    request.headers.push_back({"X-Test", "t"});
    HttpResponse response = Await(_harness, client.Send(request));
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.echoed);
    // The server wrote X-Reply, so this lookup also shows that header names match regardless of
    // case.
    EXPECT_EQ(response.Header("x-reply").value_or(""), "yes");
  }
}

TEST_F(HttpClientTest, AnErrorStatusIsAnAnswerNotAFailure) {
  HttpClient client;
  HttpResponse response = Await(_harness, client.Send(Request("GET", _server.Url("/missing"))));
  EXPECT_EQ(response.status, 404);
  EXPECT_EQ(response.body, "nope");
}

TEST_F(HttpClientTest, ThePumpRunsOnlyWhileAnExchangeIsOpen) {
  HttpClient client;
  EXPECT_EQ(_harness.world().tasks().RunningCount(), 0u);
  std::exception_ptr error;
  bool done = false;
  nettest::Slot<HttpResponse> slot;
  // Spawned by hand instead of through Await, so the state can be inspected while the exchange is
  // still open.
  _harness.world().tasks().Spawn(
      nettest::RunInto(client.Send(Request("GET", _server.Url("/slow"))), &slot, &error, &done));
  // No frame has been stepped yet, so the exchange has to be open by the time Spawn returns.
  EXPECT_EQ(client.ActiveCount(), 1u);
  EXPECT_TRUE(engine::OutsideWait::Any()) << "a counted headless run keeps the wall clock meanwhile";
  ASSERT_TRUE(nettest::RunUntil(_harness, [&] { return done; }));
  ASSERT_TRUE(slot.value);
  EXPECT_EQ(slot.value->body, "late");
  EXPECT_FALSE(engine::OutsideWait::Any());
  // Gives the pump's task frames in which to notice that nothing is open and end, before the
  // running count is checked.
  _harness.Frames(2);
  EXPECT_EQ(client.ActiveCount(), 0u);
  EXPECT_EQ(_harness.world().tasks().RunningCount(), 0u);
}

// The url is taken by value so that the coroutine frame owns its text; the client is a reference
// and must outlive the task.
engine::Task<std::vector<HttpResponse>> SendAll(HttpClient& client, std::string url, int count) {
  std::vector<engine::Task<HttpResponse>> tasks;
  for (int i = 0; i < count; ++i) tasks.push_back(client.Send(Request("GET", url)));
  co_return co_await engine::WhenAll(std::move(tasks));
}

TEST_F(HttpClientTest, ExchangesRunSideBySide) {
  HttpClient client;
  auto responses = Await(_harness, SendAll(client, _server.Url("/slow"), 6));
  ASSERT_EQ(responses.size(), 6u);
  for (const auto& r : responses) EXPECT_EQ(r.body, "late");
  // Asks for some overlap rather than all 6 at once, since the number that meet in the handler
  // depends on thread scheduling.
  EXPECT_GT(_maxInFlight.load(), 1);
}

TEST_F(HttpClientTest, ARefusedConnectionIsATransportError) {
  HttpClient client;
  // The message must name the path to be useful, but the query has to stay out of it because it
  // can carry a token.
  std::string url = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/v2/x?token=secret";
  Failure failure = FailureOf(_harness, client.Send(Request("GET", url)));
  EXPECT_EQ(failure.kind, HttpErrorKind::Transport);
  EXPECT_NE(failure.message.find("/v2/x"), std::string::npos) << failure.message;
  EXPECT_EQ(failure.message.find("secret"), std::string::npos) << failure.message;
}

TEST_F(HttpClientTest, ASilentServerTimesOutWithinTheLimit) {
  HttpClient client;
  nettest::SilentServer silent;
  std::string url = "http://127.0.0.1:" + std::to_string(silent.port()) + "/rpc?token=secret";
  auto start = std::chrono::steady_clock::now();
  // The limit of 0.3 seconds is measured from outside: the lower bound of 0.29 allows for
  // rounding, and the upper bound of 2.0 leaves room for a slow machine.
  Failure failure = FailureOf(_harness, client.Send(Request("POST", url, "{}", 0.3)));
  double elapsed = nettest::SecondsSince(start);
  EXPECT_EQ(failure.kind, HttpErrorKind::Timeout) << failure.message;
  EXPECT_EQ(failure.message.find("secret"), std::string::npos) << failure.message;
  EXPECT_GE(elapsed, 0.29);
  EXPECT_LT(elapsed, 2.0);
}

engine::Task<size_t> RaceAgainstDelay(HttpClient& client, std::string url, float seconds) {
  // WhenAny answers the index of the task that finished first: 0 for the request, 1 for the delay.
  // The request's 30-second limit keeps its own timeout from winning the race.
  co_return co_await engine::WhenAny(client.Send(Request("GET", url, "", 30)), engine::Delay(seconds));
}

TEST_F(HttpClientTest, AFlowThatStopsWaitingAbortsItsExchange) {
  HttpClient client;
  nettest::SilentServer silent;
  std::string url = "http://127.0.0.1:" + std::to_string(silent.port()) + "/";
  EXPECT_EQ(Await(_harness, RaceAgainstDelay(client, url, 0.1f)), 1u);
  // Checked before any further frame, so losing the race must already have closed the exchange.
  EXPECT_EQ(client.ActiveCount(), 0u);
  EXPECT_FALSE(engine::OutsideWait::Any());
  _harness.Frames(2);
  EXPECT_EQ(_harness.world().tasks().RunningCount(), 0u);
}

TEST_F(HttpClientTest, ClosingTheClientCancelsOpenExchanges) {
  // Held by pointer so the client can be destroyed in the middle of the test, while its exchange
  // is still open.
  auto client = std::make_unique<HttpClient>();
  nettest::SilentServer silent;
  nettest::Slot<HttpResponse> slot;
  std::exception_ptr error;
  bool done = false;
  _harness.world().tasks().Spawn(nettest::RunInto(
      client->Send(Request("GET", "http://127.0.0.1:" + std::to_string(silent.port()) + "/")), &slot, &error,
      &done));
  // A few frames let the request get under way before the client goes.
  _harness.Frames(3);
  client.reset();
  EXPECT_FALSE(engine::OutsideWait::Any());
  // The 2 seconds allowed are fewer than the request's own 5-second limit, so an ordinary timeout
  // would come too late to pass for a cancellation.
  ASSERT_TRUE(nettest::RunUntil(
      _harness, [&] { return done; }, 2));
  ASSERT_TRUE(error);
  try {
    std::rethrow_exception(error);
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpErrorKind::Canceled);
  }
}

TEST(UrlEncode, KeepsOnlyUnreservedBytes) {
  EXPECT_EQ(UrlEncode("a-Z_0.9~"), "a-Z_0.9~");
  // Works on UTF-8 bytes, not characters: the accented letter is the two bytes C3 A9 and becomes
  // two escapes. A space turns into %20, not a plus sign.
  EXPECT_EQ(UrlEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
  EXPECT_EQ(UrlEncode(""), "");
}

// --- TLS ---

class HttpsTest : public ::testing::Test {
 protected:
  // Makes certificates for the names, then starts a server that uses them and stores it in the
  // caller's pointer. The caller must keep the returned object while the client needs the CA file,
  // because its destructor deletes the folder.
  static std::unique_ptr<nettest::TestCertificates> Serve(
      nettest::LoopbackServer<httplib::SSLServer>*& server, const std::vector<std::string>& names) {
    auto certs = nettest::TestCertificates::Make(names);
    server = new nettest::LoopbackServer<httplib::SSLServer>(certs->serverCertFile.c_str(),
                                                             certs->serverKeyFile.c_str());
    server->server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("secure hello", "text/plain");
    });
    server->Start();
    return certs;
  }
  // Deleting the server also stops it and joins its thread; the pointer is still null if Serve
  // threw before creating it, and deleting null does nothing.
  void TearDown() override { delete _server; }

  Harness _harness;
  nettest::LoopbackServer<httplib::SSLServer>* _server = nullptr;
};

TEST_F(HttpsTest, TheExtraCaFileIsTrustedBesideTheSystemStore) {
  auto certs = Serve(_server, {"localhost", "IP:127.0.0.1"});
  HttpClient client(HttpSettings{certs->caFile});
  HttpResponse response = Await(_harness, client.Send(Request("GET", _server->Url("/hello"))));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "secure hello");
}

TEST_F(HttpsTest, AnUnknownIssuerIsRefused) {
  auto certs = Serve(_server, {"localhost", "IP:127.0.0.1"});
  HttpClient client;  // the system's store alone, which never heard of the test CA
  Failure failure = FailureOf(_harness, client.Send(Request("GET", _server->Url("/hello"))));
  EXPECT_EQ(failure.kind, HttpErrorKind::Transport);
  // Looks at the text as well, since a refused connection would have the same Transport kind.
  EXPECT_NE(failure.message.find("certificate"), std::string::npos) << failure.message;
}

TEST_F(HttpsTest, ACertificateForAnotherHostIsRefusedEvenFromATrustedCa) {
  // The CA is trusted here and just the name is wrong, which separates the host check from the
  // issuer check.
  auto certs = Serve(_server, {"elsewhere.invalid"});
  HttpClient client(HttpSettings{certs->caFile});
  Failure failure = FailureOf(_harness, client.Send(Request("GET", _server->Url("/hello"))));
  EXPECT_EQ(failure.kind, HttpErrorKind::Transport);
  EXPECT_NE(failure.message.find("subject name"), std::string::npos) << failure.message;
}

TEST_F(HttpsTest, AMissingExtraCaFileFailsInsteadOfBeingIgnored) {
  auto certs = Serve(_server, {"localhost", "IP:127.0.0.1"});
  // The real CA file exists beside this path, so the missing file is the one thing that can make
  // the exchange fail.
  HttpClient client(HttpSettings{certs->caFile + ".absent"});
  Failure failure = FailureOf(_harness, client.Send(Request("GET", _server->Url("/hello"))));
  EXPECT_EQ(failure.kind, HttpErrorKind::Transport);
}

}  // namespace
