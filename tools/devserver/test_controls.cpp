/*
 * Scripts faults for chosen routes, keeps the request log, and parses, redacts and prints query
 * strings for it. One mutex guards the fault list, the log and the stop flag, so connection
 * threads can share one object. A request takes its fault, waits out the delay in Sleep and is
 * recorded with its outcome. Stop ends the waits early, and the flag stays set from then on.
 */
#include "tools/devserver/test_controls.h"

#include <algorithm>
#include <cctype>

namespace devserver {
namespace {

bool Matches(const std::string& pattern, const std::string& text) {
  if (!pattern.empty() && pattern.back() == '*')
    return text.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  return pattern == text;
}

// Takes the name by value to lower-case a copy. The search is by substring, so "refresh_token" and
// "keyboard" both count.
bool MayHoldCredential(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return name.find("token") != std::string::npos || name.find("key") != std::string::npos ||
         name.find("code") != std::string::npos || name.find("password") != std::string::npos;
}

std::string UrlDecode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      // Both digits must be present: "%41" becomes "A", while "%4" and "%zz" are copied unchanged.
      // The check also keeps stoi from throwing.
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(uint8_t(text[i + 1])) &&
               std::isxdigit(uint8_t(text[i + 2]))) {
      out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

httplib::Params ParseQuery(std::string_view query) {
  httplib::Params params;
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    size_t eq = pair.find('=');
    if (!pair.empty()) {
      // Splitting comes before decoding, so an encoded "%26" stays inside its value. A pair
      // without '=' gets an empty value.
      params.emplace(UrlDecode(pair.substr(0, eq)),
                     eq == std::string_view::npos ? "" : UrlDecode(pair.substr(eq + 1)));
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return params;
}

std::string RedactedQuery(const httplib::Params& params) {
  std::string query;
  for (const auto& [name, value] : params) {
    if (!query.empty()) query += '&';
    query += name + "=" + (MayHoldCredential(name) ? std::string("<redacted>") : value);
  }
  return query;
}

std::string FormatLogLine(const RequestLogEntry& entry) {
  std::string line = entry.method + " " + entry.path;
  if (!entry.query.empty()) line += "?" + entry.query;
  line += " " + std::to_string(entry.status);
  if (!entry.userId.empty()) line += " user=" + entry.userId;
  return line;
}

void TestControls::AddFault(RouteFault fault) {
  std::lock_guard lock(_mutex);
  _faults.push_back(std::move(fault));
}

void TestControls::ClearFaults() {
  std::lock_guard lock(_mutex);
  _faults.clear();
}

std::optional<RouteFault> TestControls::TakeFault(const std::string& method, const std::string& path) {
  std::lock_guard lock(_mutex);
  for (auto it = _faults.begin(); it != _faults.end(); ++it) {
    const std::string& route = it->route;
    size_t space = route.find(' ');
    bool hit = space == std::string::npos
                   ? Matches(route, path)
                   : route.compare(0, space, method) == 0 && Matches(route.substr(space + 1), path);
    if (!hit) continue;
    // Copied first, because erase destroys the entry. A count of 2 spoils two requests; -1 is
    // never decremented.
    RouteFault fault = *it;
    if (it->count > 0 && --it->count == 0) _faults.erase(it);
    return fault;
  }
  return std::nullopt;
}

void TestControls::Record(RequestLogEntry entry) {
  std::lock_guard lock(_mutex);
  _requests.push_back(std::move(entry));
}

std::vector<RequestLogEntry> TestControls::Requests() const {
  std::lock_guard lock(_mutex);
  return _requests;
}

void TestControls::ClearRequests() {
  std::lock_guard lock(_mutex);
  _requests.clear();
}

bool TestControls::Sleep(std::chrono::milliseconds delay) {
  std::unique_lock lock(_mutex);
  // wait_for returns the predicate, which is true when stopping, hence the negation. The mutex is
  // released during the wait, so other threads go on.
  return !_wake.wait_for(lock, delay, [this] { return _stopping; });
}

void TestControls::Stop() {
  {
    // Setting the flag under the mutex keeps a thread that is just entering its wait from missing
    // the notification.
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
}

}  // namespace devserver
