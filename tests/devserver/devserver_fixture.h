/*
 * Gives each test its own in-process server and the helpers to talk to it over HTTP. Login turns a
 * device id into a Session, whose token Bearer attaches to the calls made by RpcRaw, Rpc, Get and
 * Send. These helpers open a new client for every request, using the current port, so they keep
 * working after Restart; a client or session held from before belongs to the old server.
 */
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/devserver/crypto.h"
#include "tools/devserver/dev_server.h"

namespace devserver_test {

using nlohmann::json;

// The user id and name come from the token's claims; a login without an answer leaves every field
// empty.
struct Session {
  std::string token;
  std::string refreshToken;
  std::string userId;
  std::string username;
  bool created = false;
};

// Decodes a JWT's claims without checking its signature.
inline json ClaimsOf(const std::string& token) {
  size_t first = token.find('.');
  size_t second = token.find('.', first + 1);
  // For "aa.bbb.cc" the dots are at 2 and 6, so three characters from position 3 are taken: "bbb".
  // A part that cannot be decoded gives a null value.
  auto payload = devserver::Base64UrlDecode(token.substr(first + 1, second - first - 1));
  return payload ? json::parse(*payload) : json();
}

// A fresh in-memory server per test on an ephemeral loopback port, and a few wire-level helpers.
class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(devserver::DevServerConfig{}); }

  void Restart(devserver::DevServerConfig config) {
    // The old server is destroyed before the next one is built, so the two never run side by side.
    server.reset();
    server = std::make_unique<devserver::DevServer>(std::move(config));
    port = server->Start(0);
  }

  httplib::Client Client() {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(5, 0);
    return client;
  }

  static httplib::Headers Basic(const std::string& key) {
    return {{"Authorization", "Basic " + devserver::Base64Encode(key + ":")}};
  }
  static httplib::Headers Bearer(const Session& session) {
    return {{"Authorization", "Bearer " + session.token}};
  }

  httplib::Result AuthenticateDevice(const std::string& deviceId, const std::string& key = "defaultkey",
                                     const std::string& query = "create=true") {
    return Client().Post("/v2/account/authenticate/device?" + query, Basic(key),
                         json{{"id", deviceId}}.dump(), "application/json");
  }

  Session Login(const std::string& deviceId) {
    auto res = AuthenticateDevice(deviceId);
    EXPECT_TRUE(res) << "no answer";
    // EXPECT_TRUE does not end the function, so this return keeps an empty result from being
    // dereferenced.
    if (!res) return {};
    EXPECT_EQ(res->status, 200) << res->body;
    auto body = json::parse(res->body);
    Session session{body.value("token", ""), body.value("refresh_token", ""), "", "",
                    body.value("created", false)};
    auto claims = ClaimsOf(session.token);
    session.userId = claims.value("uid", "");
    session.username = claims.value("usn", "");
    return session;
  }

  // Calls a procedure the way Nakama's clients do: the payload text wrapped as a JSON string.
  httplib::Result RpcRaw(const Session& session, const std::string& id, const std::string& payload) {
    // Dumping a string quotes and escapes it: {"a":1} is sent as "{\"a\":1}".
    return Client().Post("/v2/rpc/" + id, Bearer(session), json(payload).dump(), "application/json");
  }

  // The procedure's answer payload, parsed; fails the test unless the call succeeds.
  json Rpc(const Session& session, const std::string& id, const json& payload = json::object()) {
    auto res = RpcRaw(session, id, payload.dump());
    EXPECT_TRUE(res) << id << ": no answer";
    if (!res) return json();
    EXPECT_EQ(res->status, 200) << id << ": " << res->body;
    auto body = json::parse(res->body, nullptr, false);
    if (!body.is_object() || !body.contains("payload")) return json();
    // A payload that is not JSON comes back as a discarded value, not as an exception.
    return json::parse(body["payload"].get<std::string>(), nullptr, false);
  }

  httplib::Result Get(const Session& session, const std::string& path) {
    return Client().Get(path, Bearer(session));
  }
  httplib::Result Send(const std::string& method, const Session& session, const std::string& path,
                       const json& body) {
    auto client = Client();
    // Any method other than PUT is sent as a POST.
    if (method == "PUT") return client.Put(path, Bearer(session), body.dump(), "application/json");
    return client.Post(path, Bearer(session), body.dump(), "application/json");
  }

  // No answer gives null, while an unreadable body gives a discarded value, so tests can tell the
  // two apart.
  static json Json(const httplib::Result& res) {
    return res ? json::parse(res->body, nullptr, false) : json();
  }

  std::unique_ptr<devserver::DevServer> server;
  int port = 0;
};

}  // namespace devserver_test
