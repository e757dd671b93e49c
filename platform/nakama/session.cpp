/*
 * Reads the claims of the server's JWTs and keeps them beside the tokens they came from.
 * ReadClaims cuts out the middle segment, has DecodeBase64Url decode it and parses the result as
 * JSON; Restore and Update then copy the claims into the session. An unreadable session token
 * throws, while an unreadable refresh token is kept with an expiry of 0.
 */
#include "platform/nakama/session.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/json_number.h"
#include "platform/nakama/nakama_error.h"

namespace platform::nakama {

namespace {

struct Claims {
  int64_t exp = 0;
  std::string uid;
  std::string usn;
  std::map<std::string, std::string> vars;
};

std::optional<Claims> ReadClaims(const std::string& jwt) {
  size_t first = jwt.find('.');
  size_t second = first == std::string::npos ? first : jwt.find('.', first + 1);
  // Exactly two dots are accepted: in "a.b.c" they sit at 1 and 3, so substr(2, 1) below gives
  // "b".
  if (second == std::string::npos || jwt.find('.', second + 1) != std::string::npos) return std::nullopt;
  bool ok = false;
  std::string payload = DecodeBase64Url(jwt.substr(first + 1, second - first - 1), &ok);
  if (!ok) return std::nullopt;
  auto json = nlohmann::json::parse(payload, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  Claims claims;
  auto exp = json.find("exp");
  // The range is checked before the conversion because casting a double too large for int64_t is
  // undefined.
  if (exp == json.end() || !exp->is_number() || !engine::FitsInteger<int64_t>(*exp)) return std::nullopt;
  claims.exp = exp->is_number_float() ? static_cast<int64_t>(exp->get<double>()) : exp->get<int64_t>();
  if (auto uid = json.find("uid"); uid != json.end() && uid->is_string())
    claims.uid = uid->get<std::string>();
  if (auto usn = json.find("usn"); usn != json.end() && usn->is_string())
    claims.usn = usn->get<std::string>();
  if (auto vrs = json.find("vrs"); vrs != json.end() && vrs->is_object()) {
    for (auto it = vrs->begin(); it != vrs->end(); ++it)
      if (it->is_string()) claims.vars[it.key()] = it->get<std::string>();
  }
  return claims;
}

}  // namespace

std::string DecodeBase64Url(const std::string& text, bool* ok) {
  std::string out;
  uint32_t buffer = 0;
  int bits = 0;
  *ok = false;
  size_t end = text.size();
  while (end > 0 && text[end - 1] == '=') --end;
  for (size_t i = 0; i < end; ++i) {
    char c = text[i];
    int value;
    if (c >= 'A' && c <= 'Z')
      value = c - 'A';
    else if (c >= 'a' && c <= 'z')
      value = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      value = c - '0' + 52;
    else if (c == '-' || c == '+')
      value = 62;
    else if (c == '_' || c == '/')
      value = 63;
    else
      return {};
    // "TWE" gives 19, 22 and 4: after two characters 12 bits hold 1238, and 1238 >> 4 is 77 ('M');
    // the third makes 10 bits, whose top 8 are 97 ('a'). The 2 bits left over are dropped. Old
    // bits shifted out of the 32-bit buffer have already been written.
    buffer = (buffer << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  if (end % 4 == 1) return {};  // no whole byte in the last group
  *ok = true;
  return out;
}

std::shared_ptr<Session> Session::Restore(std::string token, std::string refreshToken, bool created) {
  auto claims = ReadClaims(token);
  if (!claims) throw NakamaError(ErrorKind::BadResponse, "the server's session token is not readable");
  // The constructor is private, so std::make_shared cannot reach it.
  std::shared_ptr<Session> session(new Session());
  session->_created = created;
  session->_token = std::move(token);
  session->_userId = claims->uid;
  session->_username = claims->usn;
  session->_vars = claims->vars;
  session->_expireTime = claims->exp;
  session->_refreshToken = std::move(refreshToken);
  auto refreshClaims = ReadClaims(session->_refreshToken);
  session->_refreshExpireTime = refreshClaims ? refreshClaims->exp : 0;
  return session;
}

void Session::Update(std::string token, std::string refreshToken) {
  // The claims are read before any member changes, so a throw leaves the old tokens and expiry in
  // place.
  auto claims = ReadClaims(token);
  if (!claims) throw NakamaError(ErrorKind::BadResponse, "the server's session token is not readable");
  _token = std::move(token);
  _userId = claims->uid;
  _username = claims->usn;
  _vars = claims->vars;
  _expireTime = claims->exp;
  _created = false;
  if (!refreshToken.empty()) {
    // Has to come before the move on the next line, which gives the text away.
    auto refreshClaims = ReadClaims(refreshToken);
    _refreshToken = std::move(refreshToken);
    _refreshExpireTime = refreshClaims ? refreshClaims->exp : 0;
  }
}

}  // namespace platform::nakama
