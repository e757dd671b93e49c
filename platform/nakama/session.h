#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace platform::nakama {

// A device's session with the server: the session token (a JWT) and its refresh token, and what their
// claims say. The claims are read without checking the signature, which only the server can do: the
// client uses them to know when a token expires and to show who is logged in, never to decide what
// the account may do.
class Session {
 public:
  // Throws NakamaError (BadResponse) when `token` is not a JWT with an expiry; a refresh token that
  // cannot be read counts as expired.
  static std::shared_ptr<Session> Restore(std::string token, std::string refreshToken, bool created = false);

  const std::string& AuthToken() const { return _token; }
  const std::string& RefreshToken() const { return _refreshToken; }
  // The login created the account.
  bool Created() const { return _created; }
  const std::string& UserId() const { return _userId; }
  const std::string& Username() const { return _username; }
  const std::map<std::string, std::string>& Vars() const { return _vars; }
  // Unix seconds.
  int64_t ExpireTime() const { return _expireTime; }
  int64_t RefreshExpireTime() const { return _refreshExpireTime; }

  bool IsExpired(int64_t nowUnixSeconds) const { return nowUnixSeconds >= _expireTime; }
  bool IsRefreshExpired(int64_t nowUnixSeconds) const { return nowUnixSeconds >= _refreshExpireTime; }

  // Takes the tokens of a refresh. The server rotates refresh tokens; an answer without a new one keeps
  // the old.
  void Update(std::string token, std::string refreshToken);

 private:
  Session() = default;
  std::string _token;
  std::string _refreshToken;
  bool _created = false;
  std::string _userId;
  std::string _username;
  std::map<std::string, std::string> _vars;
  int64_t _expireTime = 0;
  int64_t _refreshExpireTime = 0;
};

// Decodes base64url text (RFC 4648 §5, padding optional; the standard alphabet's '+' and '/' are read
// too). Sets *ok to false, and returns nothing, for text that is not base64.
std::string DecodeBase64Url(const std::string& text, bool* ok);

}  // namespace platform::nakama
