#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace online::event_server {

// The login answer. A fresh model has no token and the earliest time there is, so it reads as expired.
struct JwtTokenModel {
  using TimePoint = std::chrono::system_clock::time_point;

  std::string accessToken;
  TimePoint expiresAtUtc = TimePoint::min();

  // Non-empty and expiring after `nowUtc`.
  bool IsValidAt(TimePoint nowUtc) const { return !accessToken.empty() && expiresAtUtc > nowUtc; }

  // Reads "accessToken" and "expiresAtUtc" by name and ignores anything else. A missing or unreadable
  // expiry leaves the earliest time; an answer that is not a JSON object gives nothing.
  static std::optional<JwtTokenModel> FromLoginAnswer(std::string_view body);
};

// An ISO 8601 date-time: "2026-12-18T10:15:17", optionally with a fraction of a second and a zone
// ("Z" or "+03:30"); without a zone it is taken as UTC. Anything else, or a date that does not exist,
// gives nothing.
std::optional<JwtTokenModel::TimePoint> ParseUtcDateTime(std::string_view text);

}  // namespace online::event_server
