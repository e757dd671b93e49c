/*
 * Packs the arguments of analytics calls into ordered JSON and hands them to the JsonLineLog that
 * each library object owns, which adds the time and the call's name and appends the line. The path
 * is worked out at each write, so changing the process-wide folder redirects logs that have no
 * folder of their own. Two calls also owe the game an answer, the dependency check and the
 * attribution listener; they log first and then answer through Later.
 */
#include "platform/services/analytics/desktop_analytics.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/task.h"
#include "platform/engine/world.h"

namespace platform {
namespace {

// A function-local static is built on first use, so the folder can be set even while other files'
// globals are still being constructed.
std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

// strftime has no field for fractions, so the milliseconds come from the same instant and are
// appended where its text ends. For 1234007 ms since the epoch, 1234 s gives "00:20:34", the
// remainder is 7, and the padded suffix makes it "00:20:34.007Z".
std::string NowUtc() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[40];
  size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  std::snprintf(text + length, sizeof text - length, ".%03dZ", int(millis));
  return text;
}

// Runs `action` in the next frame of the current world, as a phone library's answer would arrive;
// without a world (a tool, a test without one), at once.
void Later(std::function<void()> action) {
  if (!engine::World::TryCurrent()) {
    action();
    return;
  }
  // The action is passed as a parameter, not captured: parameters live in the coroutine's frame
  // across the wait, while captures would die with this temporary lambda at the end of the
  // statement.
  engine::Spawn([](std::function<void()> act) -> engine::Task<> {
    co_await engine::NextFrame();
    act();
  }(std::move(action)));
}

}  // namespace

// Reaches logs that already exist, since they read the folder at each write; an empty path turns
// off those without a folder of their own.
void SetAnalyticsFolder(std::filesystem::path folder) {
  Folder() = std::move(folder);
}
const std::filesystem::path& AnalyticsFolder() {
  return Folder();
}

JsonLineLog::JsonLineLog(std::string fileName, std::filesystem::path folder)
    : _fileName(std::move(fileName)), _folder(std::move(folder)) {}

// The log's own folder wins over the shared one. The empty case is returned separately because an
// empty folder joined to "firebase.jsonl" would be a relative path, and the file would land in the
// working directory.
std::filesystem::path JsonLineLog::Path() const {
  const auto& folder = _folder.empty() ? Folder() : _folder;
  return folder.empty() ? std::filesystem::path() : folder / _fileName;
}

void JsonLineLog::Write(const std::string& call, nlohmann::ordered_json fields) {
  auto path = Path();
  if (path.empty()) return;
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["time"] = NowUtc();
  line["call"] = call;
  // The caller's fields follow "time" and "call"; a field with either of those names would
  // overwrite that value, so callers must avoid them.
  for (auto& [key, value] : fields.items()) line[key] = std::move(value);
  std::error_code ignored;
  // A failure here needs no handling of its own, because the file then fails to open and the check
  // below reports it.
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::app | std::ios::binary);
  // Indent -1 keeps the record on one line, and line breaks inside strings are escaped, so a line
  // is always one call. Invalid UTF-8 is replaced; the default handler would throw into the game.
  out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  out.flush();
  // Tested after the flush, so that errors in buffered output show too. The flag limits a log to
  // one warning, however many writes fail.
  if (!out && !_warned) {
    _warned = true;
    engine::Debug::LogWarning("cannot write the analytics file " + path.string());
  }
}

void DesktopGameAnalyticsSdk::Initialize() {
  if (_initialized) return;
  _initialized = true;
  _log.Write("Initialize");
}
void DesktopGameAnalyticsSdk::SetCustomId(const std::string& id) {
  // The nested braces build a JSON object: a list of pairs that start with a string becomes keys
  // and values.
  _log.Write("SetCustomId", {{"id", id}});
}
void DesktopGameAnalyticsSdk::NewDesignEvent(const std::string& eventName) {
  _log.Write("NewDesignEvent", {{"eventName", eventName}});
}
void DesktopGameAnalyticsSdk::NewBusinessEvent(const std::string& currency, int amount,
                                               const std::string& itemType, const std::string& itemId,
                                               const std::string& cartType) {
  _log.Write("NewBusinessEvent", {{"currency", currency},
                                  {"amount", amount},
                                  {"itemType", itemType},
                                  {"itemId", itemId},
                                  {"cartType", cartType}});
}

// The answer captures only the callback, so it arrives even if this object is gone by then. The
// callback must hold a function, as it is called without a test.
void DesktopFirebaseSdk::CheckAndFixDependencies(DependencyCallback onDone) {
  _log.Write("CheckAndFixDependencies");
  Later([onDone = std::move(onDone)] { onDone(FirebaseDependencyStatus::Available); });
}
void DesktopFirebaseSdk::SetCrashlyticsReportUncaughtExceptionsAsFatal(bool fatal) {
  _log.Write("SetCrashlyticsReportUncaughtExceptionsAsFatal", {{"fatal", fatal}});
}
void DesktopFirebaseSdk::SubscribeTokenReceived(TokenHandler) {
  _log.Write("SubscribeTokenReceived");
}
void DesktopFirebaseSdk::SubscribeMessageReceived(MessageHandler) {
  _log.Write("SubscribeMessageReceived");
}
void DesktopFirebaseSdk::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
  nlohmann::ordered_json values = nlohmann::ordered_json::array();
  for (const auto& parameter : parameters) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["name"] = parameter.name;
    // The lambda is compiled for both alternatives, so text stays a JSON string and an integer
    // stays a number: "gold" with 5 gives {"name":"gold","value":5}.
    std::visit([&](const auto& value) { entry["value"] = value; }, parameter.value);
    values.push_back(std::move(entry));
  }
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  fields["name"] = name;
  fields["parameters"] = std::move(values);
  _log.Write("LogEvent", std::move(fields));
}

void DesktopMetrixSdk::SetUserId(const std::string& userId) {
  _log.Write("SetUserId", {{"userId", userId}});
}
void DesktopMetrixSdk::NewEvent(const std::string& slug) {
  _log.Write("NewEvent", {{"slug", slug}});
}
void DesktopMetrixSdk::NewRevenue(const std::string& slug, double amount, int currency) {
  _log.Write("NewRevenue", {{"slug", slug}, {"amount", amount}, {"currency", currency}});
}
void DesktopMetrixSdk::SetOnAttributionChangedListener(AttributionListener listener) {
  _log.Write("SetOnAttributionChangedListener");
  // A later listener replaces this one, and this one then hears nothing.
  _listener = std::make_shared<AttributionListener>(std::move(listener));
  // The weak pointer ties the answer to the current registration: if A and then B are set in one
  // frame, A's lock fails and only B is told. Destroying this object cancels the answer as well.
  // The locked copy keeps the function alive while it runs, even if it registers a new listener.
  Later([weak = std::weak_ptr<AttributionListener>(_listener)] {
    if (auto listener = weak.lock(); listener && *listener) {
      MetrixAttribution organic;
      organic.attributionStatus = "ATTRIBUTION_NOT_NEEDED";
      (*listener)(organic);
    }
  });
}

void DesktopAppMetricaSdk::Activate(const AppMetricaConfig& config) {
  // The application key identifies the account; the file says only whether one was given.
  _log.Write("Activate", {{"hasApiKey", !config.apiKey.empty()},
                          {"handleFirstActivationAsUpdate", config.handleFirstActivationAsUpdate}});
}

}  // namespace platform
