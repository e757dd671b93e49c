/*
 * Reads the event's end and two flags from a server storage object and decides whether a record
 * may still be written. LoadYaldaEventState fetches and parses the object, and the two TryTo
 * functions narrow its answer to the model or the end; each call asks the server anew. A missing
 * object, a null value and a model are kept apart because they lead to different answers. The end
 * is stored in Unix seconds and turned into ticks when asked for.
 */
#include "live_ops/yalda/yalda_remote_data_model.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "foundation/clock/time_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/utils/date_time.h"
#include "online/nakama/nakama_manager.h"
#include "online/nakama/nakama_storage_manager.h"
#include "online/services/online_services.h"

namespace live_ops {
namespace {

// A tick is 100 nanoseconds.
constexpr int64_t kTicksPerSecond = 10'000'000;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can give for non-ASCII bytes.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The member spelt exactly so, else the first spelt so in another letter case.
const nlohmann::json* FindMember(const nlohmann::json& object, std::string_view name) {
  if (auto exact = object.find(name); exact != object.end()) return &*exact;
  // The JSON object iterates in key order and not in document order: of "endtime" and "ENDTIME",
  // the upper-case one is met first.
  for (auto it = object.begin(); it != object.end(); ++it)
    if (SameIgnoringCase(it.key(), name)) return &*it;
  return nullptr;
}

template <class T>
void ReadMember(const nlohmann::json& object, const char* name, T& field) {
  const nlohmann::json* member = FindMember(object, name);
  // An explicit null is treated like an absent member and leaves the default.
  if (member && !member->is_null()) engine::GetNumberChecked(*member, name, field);
}

}  // namespace

int64_t YaldaRemoteDataModel::EndTimeTicks() const {
  // The limits come from dividing the tick range, so neither the check nor the conversion below
  // can overflow. Second 0 gives UnixEpochTicks, second 1 gives 10,000,000 more, and the lowest
  // second allowed gives tick 0.
  constexpr int64_t kMax =
      (std::numeric_limits<int64_t>::max() - foundation::DateTime::UnixEpochTicks) / kTicksPerSecond;
  constexpr int64_t kMin = -foundation::DateTime::UnixEpochTicks / kTicksPerSecond;
  if (EndTime > kMax || EndTime < kMin)
    throw std::out_of_range("EndTime " + std::to_string(EndTime) + " is out of range");
  return EndTime * kTicksPerSecond + foundation::DateTime::UnixEpochTicks;
}

std::optional<YaldaRemoteDataModel> YaldaRemoteDataModel::Read(std::string_view value) {
  const nlohmann::json json = nlohmann::json::parse(value);
  if (json.is_null()) return std::nullopt;
  if (!json.is_object()) throw std::invalid_argument("the Yalda event state is not a JSON object");
  YaldaRemoteDataModel model;
  ReadMember(json, "EndTime", model.EndTime);
  ReadMember(json, "ShouldIconActive", model.ShouldIconActive);
  ReadMember(json, "ShouldShowResult", model.ShouldShowResult);
  return model;
}

std::optional<int64_t> YaldaEventState::EndActiveTime() const {
  if (!model) return std::nullopt;
  return model->EndTimeTicks();
}

bool YaldaEventState::AcceptsRecordAt(int64_t now) const {
  if (!hasObject) return true;
  const std::optional<int64_t> end = EndActiveTime();
  // A null value has no end and so gives false. With an end at tick 1000, a record at 1000 is
  // accepted and one at 1001 is not.
  return end && now <= *end;
}

std::function<engine::Task<int64_t>()>& YaldaOnlineClock() {
  // One static source handed out by reference: assigning to it changes the clock for every later
  // caller. The default looks up the time manager at each call.
  static std::function<engine::Task<int64_t>()> source = [] {
    return foundation::FoundationServices::TimeManager()->GetOnlineEpochTime();
  };
  return source;
}

engine::Task<YaldaEventState> LoadYaldaEventState(YaldaLeaderboardConfig config) {
  std::shared_ptr<online::NakamaManager> gateway = online::OnlineServices::NakamaManager();
  if (!gateway || !gateway->StorageManager) throw std::runtime_error("the game server is not set up");
  auto objects =
      co_await gateway->StorageManager->LoadStorageData(config.collectionName, config.storageKey, "");
  YaldaEventState state;
  if (objects.empty()) co_return state;
  state.hasObject = true;
  // Unreadable text throws and fails the task. It must not pass for a missing object, which would
  // let records be written.
  state.model = YaldaRemoteDataModel::Read(objects.front().value);
  co_return state;
}

engine::Task<std::optional<YaldaRemoteDataModel>> TryToGetYaldaRemoteDataModel(
    YaldaLeaderboardConfig config) {
  YaldaEventState state = co_await LoadYaldaEventState(std::move(config));
  co_return state.model;
}

engine::Task<std::optional<int64_t>> TryToGetEndActiveTime(YaldaLeaderboardConfig config) {
  YaldaEventState state = co_await LoadYaldaEventState(std::move(config));
  co_return state.EndActiveTime();
}

}  // namespace live_ops
