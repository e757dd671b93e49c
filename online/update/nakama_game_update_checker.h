#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "foundation/utils/json_serialization_utility.h"
#include "online/update/game_version_detail.h"
#include "platform/engine/task.h"
#include "platform/nakama/nakama_client.h"

namespace online {

class NakamaManager;

// The answer of "get_update_versions": build numbers as decimal text.
struct NakamaGameUpdateResponse {
  // The optional threshold.
  std::string bundleVersionUpdate;
  // The force threshold.
  std::string bundleVersionForceUpdate;
};
KASHI_JSON_RECORD(NakamaGameUpdateResponse, bundleVersionUpdate, bundleVersionForceUpdate)

enum class UpdatePopupKind { None, Forced, Optional };

// Fetches the server's update thresholds into the preferences and decides, from the stored ones,
// whether this build must or may update.
class NakamaGameUpdateChecker {
 public:
  explicit NakamaGameUpdateChecker(NakamaManager& gateway) : _gateway(gateway) {}

  // A failure to reach a client or session fails the task; a failed or unreadable answer is logged
  // and leaves the stored thresholds as they were.
  engine::Task<> GetUpdateBundleVersionCodes();
  engine::Task<> TryToGetVersionFromServer(std::shared_ptr<platform::nakama::NakamaClient> client,
                                           std::shared_ptr<platform::nakama::Session> session);
  // Throws, storing nothing, unless both thresholds are build numbers.
  void SaveServerResponse(const NakamaGameUpdateResponse& response);
  void OnServerConnectionFailed(const std::exception& ex);

  // Shows the forced or optional popup from the stored thresholds, or runs onUpdateClosed at once. A
  // forced popup never closes, so onUpdateClosed then never runs.
  engine::Task<> EvaluateUpdatePopup(std::function<void()> onUpdateClosed);
  void ShowGameUpdatePopup(const GameVersionDetail& detail, bool isForceUpdate,
                           std::function<void()> onUpdateClosed);

  // What a build gets under the given thresholds; a threshold of 0 means none was ever received.
  static UpdatePopupKind Decide(int bundleVersion, int forceThreshold, int optionalThreshold);

 private:
  NakamaManager& _gateway;
  std::string _forceUpdateToken = "Bundle_Version_Force_Update";
  std::string _normalUpdateToken = "Bundle_Version_Update";
};

}  // namespace online
