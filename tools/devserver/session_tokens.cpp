/*
 * Issues and checks HS256 JWTs made of three base64url parts joined by dots: header, claims and
 * signature. Sign and Verify have to agree on the short claim names and on the key that KeyOf
 * picks for the token kind. Verify works from the outside in, with shape first, then signature,
 * then contents, then expiry, and a nullopt does not tell the caller which of these failed.
 */
#include "tools/devserver/session_tokens.h"

#include <nlohmann/json.hpp>

#include "tools/devserver/crypto.h"

namespace devserver {

std::string SessionTokens::Sign(const SessionClaims& claims, TokenKind kind) const {
  nlohmann::json payload = {{"tid", claims.tokenId},
                            {"uid", claims.userId},
                            {"usn", claims.username},
                            {"exp", claims.expiresAt},
                            {"iat", claims.issuedAt}};
  // Verify treats a missing vrs as an empty map, so leaving it out loses nothing.
  if (!claims.vars.empty()) payload["vrs"] = claims.vars;
  std::string signingInput =
      Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})") + "." + Base64UrlEncode(payload.dump());
  return signingInput + "." + Base64UrlEncode(HmacSha256(KeyOf(kind), signingInput));
}

std::optional<SessionClaims> SessionTokens::Verify(std::string_view token, TokenKind kind,
                                                   int64_t now) const {
  size_t first = token.find('.');
  size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
  // Exactly two dots are required: "a.b" stops at the first test and "a.b.c.d" at the second.
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view signingInput = token.substr(0, second);
  auto signature = Base64UrlDecode(token.substr(second + 1));
  // The signature covers the encoded text as received, so JSON key order and spacing do not
  // matter. It is checked before the header and claims are decoded.
  if (!signature || !ConstantTimeEquals(*signature, HmacSha256(KeyOf(kind), signingInput)))
    return std::nullopt;

  auto header = Base64UrlDecode(token.substr(0, first));
  // For "aaa.bbbb.cc", first is 3 and second is 8, so this takes 8 - 3 - 1 = 4 characters from
  // position 4.
  auto body = Base64UrlDecode(token.substr(first + 1, second - first - 1));
  if (!header || !body) return std::nullopt;
  auto headerJson = nlohmann::json::parse(*header, nullptr, false);
  auto claimsJson = nlohmann::json::parse(*body, nullptr, false);
  if (!headerJson.is_object() || headerJson.value("alg", "") != "HS256" || !claimsJson.is_object()) {
    return std::nullopt;
  }
  SessionClaims claims;
  // value() falls back to its default when a claim is absent but throws when the claim has the
  // wrong type.
  try {
    claims.tokenId = claimsJson.value("tid", "");
    claims.userId = claimsJson.value("uid", "");
    claims.username = claimsJson.value("usn", "");
    claims.expiresAt = claimsJson.value("exp", int64_t(0));
    claims.issuedAt = claimsJson.value("iat", int64_t(0));
    if (claimsJson.contains("vrs")) claims.vars = claimsJson["vrs"].get<std::map<std::string, std::string>>();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  // A missing exp reads as 0 and is refused. The expiry second itself is too late: with exp 1000 a
  // token passes at 999 and fails at 1000.
  if (claims.expiresAt == 0 || now >= claims.expiresAt || !IsUuid(claims.userId)) return std::nullopt;
  return claims;
}

}  // namespace devserver
