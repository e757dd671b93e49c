/*
 * Turns the login server's JSON answer into a token with its expiry as a clock time.
 * FromLoginAnswer picks the two members and hands the expiry text to ParseUtcDateTime, which walks
 * it left to right with one shared position that Number and Expect advance. Text left over at the
 * end fails the parse, as does a required part that does not match.
 */
#include "online/event_server/jwt_token_model.h"

#include <cctype>
#include <nlohmann/json.hpp>

namespace online::event_server {
namespace {

// Reads exactly `digits` decimal digits at `pos`.
bool Number(std::string_view text, size_t& pos, int digits, int& out) {
  if (pos + digits > text.size()) return false;
  out = 0;
  for (int i = 0; i < digits; ++i) {
    char c = text[pos + i];
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = out * 10 + (c - '0');
  }
  pos += digits;
  return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::optional<JwtTokenModel::TimePoint> ParseUtcDateTime(std::string_view text) {
  using namespace std::chrono;
  size_t pos = 0;
  int year, month, day, hour, minute, second;
  if (!Number(text, pos, 4, year) || !Expect(text, pos, '-') || !Number(text, pos, 2, month) ||
      !Expect(text, pos, '-') || !Number(text, pos, 2, day))
    return std::nullopt;
  if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')) return std::nullopt;
  ++pos;
  if (!Number(text, pos, 2, hour) || !Expect(text, pos, ':') || !Number(text, pos, 2, minute) ||
      !Expect(text, pos, ':') || !Number(text, pos, 2, second))
    return std::nullopt;
  // A leap second written as 60 is refused too.
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                      std::chrono::day(unsigned(day))};
  // Rejects dates such as February 30, which the digit checks let through.
  if (!date.ok()) return std::nullopt;

  // Up to 100-ns precision counts; finer digits are read and dropped.
  nanoseconds fraction{0};
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    size_t first = pos;
    int64_t value = 0;
    int kept = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      if (kept < 9) {
        value = value * 10 + (text[pos] - '0');
        ++kept;
      }
      ++pos;
    }
    if (pos == first) return std::nullopt;
    // Pads to nine digits, so ".5" becomes 500000000 nanoseconds.
    for (; kept < 9; ++kept) value *= 10;
    fraction = nanoseconds(value);
  }

  minutes offset{0};
  if (pos < text.size()) {
    char zone = text[pos];
    if (zone == 'Z' || zone == 'z') {
      ++pos;
    } else if (zone == '+' || zone == '-') {
      ++pos;
      int offsetHours, offsetMinutes;
      if (!Number(text, pos, 2, offsetHours) || !Expect(text, pos, ':') ||
          !Number(text, pos, 2, offsetMinutes) || offsetHours > 23 || offsetMinutes > 59)
        return std::nullopt;
      // Local time is ahead of UTC by a positive offset, so it is subtracted below: 10:15:17+03:30
      // has an offset of 210 minutes and gives 06:45:17 UTC.
      offset = minutes(offsetHours * 60 + offsetMinutes);
      if (zone == '-') offset = -offset;
    } else {
      return std::nullopt;
    }
  }
  if (pos != text.size()) return std::nullopt;

  // The clock's nanoseconds span only the years 1678 to 2261; instants outside stay at the ends.
  sys_seconds whole = sys_days(date) + hours(hour) + minutes(minute) + seconds(second) - offset;
  using TimePoint = JwtTokenModel::TimePoint;
  // Compared in whole seconds before the conversion to clock ticks, which could overflow for far
  // dates. Stopping at the last whole second also leaves room for the fraction.
  if (whole >= floor<seconds>(TimePoint::max())) return TimePoint::max();
  if (whole <= ceil<seconds>(TimePoint::min())) return TimePoint::min();
  return time_point_cast<system_clock::duration>(whole) + duration_cast<system_clock::duration>(fraction);
}

std::optional<JwtTokenModel> JwtTokenModel::FromLoginAnswer(std::string_view body) {
  // With exceptions off, broken JSON gives a discarded value, which is not an object either.
  auto json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  JwtTokenModel model;
  // A missing token leaves the field empty, and Login treats that as a failure.
  if (auto token = json.find("accessToken"); token != json.end() && token->is_string())
    model.accessToken = token->get<std::string>();
  if (auto expiry = json.find("expiresAtUtc"); expiry != json.end() && expiry->is_string()) {
    if (auto at = ParseUtcDateTime(expiry->get<std::string>())) model.expiresAtUtc = *at;
  }
  return model;
}

}  // namespace online::event_server
