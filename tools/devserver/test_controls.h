#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

// How a fault spoils an answer that would otherwise succeed.
enum class Corruption {
  kNone,
  kBody,     // the body is not JSON at all
  kPayload,  // an RPC answer whose envelope is fine but whose payload text is not JSON
};

// A scripted misbehaviour for the requests of one route.
struct RouteFault {
  // "POST /v2/rpc/get_server_unix_time", or a path alone for any method; a trailing '*' matches a prefix.
  std::string route;
  std::chrono::milliseconds delay{0};
  // Non-zero: answer this HTTP status with Nakama's error body instead of handling the request.
  int status = 0;
  Corruption corruption = Corruption::kNone;
  // How many requests it spoils; -1 until cleared.
  int count = -1;
};

// What the request log keeps: never a header, a body, or the value of a query parameter that can hold a
// credential.
struct RequestLogEntry {
  std::string method;
  std::string path;
  std::string query;
  int status = 0;
  std::string userId;
};

// The parameters of a URL query text ("a=1&b=2"), percent-decoded.
httplib::Params ParseQuery(std::string_view query);
std::string RedactedQuery(const httplib::Params& params);
std::string FormatLogLine(const RequestLogEntry& entry);

// Faults and the request log, shared by every connection thread.
class TestControls {
 public:
  void AddFault(RouteFault fault);
  void ClearFaults();
  // The fault for this request, counted as used.
  std::optional<RouteFault> TakeFault(const std::string& method, const std::string& path);

  void Record(RequestLogEntry entry);
  std::vector<RequestLogEntry> Requests() const;
  void ClearRequests();

  // Waits out a fault's delay; false when the server stops first.
  bool Sleep(std::chrono::milliseconds delay);
  void Stop();

 private:
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  bool _stopping = false;
  std::vector<RouteFault> _faults;
  std::vector<RequestLogEntry> _requests;
};

}  // namespace devserver
