#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

// The claims of a Nakama session or refresh token.
struct SessionClaims {
  std::string tokenId;                      // tid
  std::string userId;                       // uid
  std::string username;                     // usn
  std::map<std::string, std::string> vars;  // vrs
  int64_t expiresAt = 0;                    // exp, Unix seconds
  int64_t issuedAt = 0;                     // iat, Unix seconds
};

enum class TokenKind { kSession, kRefresh };

// HS256 JWTs in the format Nakama issues. Session and refresh tokens are signed with different keys, so
// neither can stand in for the other.
class SessionTokens {
 public:
  SessionTokens(std::string sessionKey, std::string refreshKey)
      : _sessionKey(std::move(sessionKey)), _refreshKey(std::move(refreshKey)) {}

  std::string Sign(const SessionClaims& claims, TokenKind kind) const;
  // The claims of a well-formed, correctly signed token that has not expired at `now`.
  std::optional<SessionClaims> Verify(std::string_view token, TokenKind kind, int64_t now) const;

 private:
  const std::string& KeyOf(TokenKind kind) const {
    return kind == TokenKind::kSession ? _sessionKey : _refreshKey;
  }

  std::string _sessionKey;
  std::string _refreshKey;
};

}  // namespace devserver
