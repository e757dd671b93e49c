/*
 * Gathers groups of player figures as Firebase parameters and hands events to FireBaseEventSender.
 * GetParameters reads the figures from the shared data manager, the A/B test manager and the
 * preferences, and sends nothing itself. A sender passes SendEvent either a finished list or a
 * callback that makes one; the callback overload ends in the list overload, which holds the single
 * check of the destination.
 */
#include "online/kpi/data_send_system_manager.h"

#include <stdexcept>

#include "foundation/player_data/data_manager.h"
#include "foundation/player_data/public_id.h"
#include "foundation/prefs/pref_manager.h"
#include "foundation/services/foundation_services.h"
#include "online/ab_test/ab_test_manager.h"
#include "online/analytics/fire_base_event_sender.h"
#include "online/services/online_services.h"

namespace online {
namespace {

std::out_of_range OutOfRange(const char* parameter) {
  return std::out_of_range(
      std::string("Specified argument was out of the range of valid values. (Parameter '") + parameter +
      "')");
}

DataSendSystemManager::Parameter Text(const char* name, std::string value) {
  return {name, std::move(value)};
}
DataSendSystemManager::Parameter Integer(const char* name, int64_t value) {
  return {name, value};
}

}  // namespace

std::vector<DataSendSystemManager::Parameter> DataSendSystemManager::GetParameters(
    const std::vector<PlayerKpiType>& playerKpiTypes) const {
  auto& data = *foundation::FoundationServices::DataManager();
  // Runs on every call and before any figure is read, even when the list of groups is empty.
  data.Initialize();
  std::vector<Parameter> parameters;
  // Groups are not merged by name: InventoryData followed by MetaData gives 7 + 3 = 10 parameters,
  // with "Star" both second and eighth.
  for (PlayerKpiType type : playerKpiTypes) {
    switch (type) {
      case PlayerKpiType::PersonalData:
        parameters.push_back(Text("UserName", data.PlayerName()));
        // Firebase is a third party: it gets the public id, not the id the device logs in with.
        parameters.push_back(Text("UniqueId", foundation::PublicId::Of(data.PlayerUniqueId())));
        parameters.push_back(Text("CohortName", OnlineServices::AbTestManager()->GetCohortName()));
        break;
      case PlayerKpiType::PrefrenceData:
        parameters.push_back(Text("Avatar", data.PlayerAvatarKey()));
        parameters.push_back(Text("Frame", data.PlayerAvatarFrameKey()));
        break;
      case PlayerKpiType::InventoryData:
        parameters.push_back(Integer("Coin", data.PlayerCoin()));
        parameters.push_back(Integer("Star", data.PlayerStar()));
        parameters.push_back(Integer("Heart", data.PlayerHeart()));
        parameters.push_back(Integer("FirstPowerup", data.PlayerCacheFromBarPowerup()));
        parameters.push_back(Integer("SecondPowerup", data.PlayerCacheFromGamePowerup()));
        parameters.push_back(Integer("ThirdPowerup", data.PlayerMagnetPowerup()));
        parameters.push_back(Integer("PlusOnePowerup", data.PlayerPlusOnePowerup()));
        break;
      case PlayerKpiType::CoreGameData:
        parameters.push_back(Integer("Score", data.PlayerScore()));
        break;
      case PlayerKpiType::MetaData:
        parameters.push_back(Integer("Star", data.PlayerStar()));
        parameters.push_back(Integer("ActiveRoom", data.ActiveScenarioRoomNumber()));
        // This figure comes from the preferences, not from a getter of the data manager; the 0 is
        // the default handed to the load.
        parameters.push_back(
            Integer("RoomDoneTask",
                    foundation::PrefManager::LoadInt(foundation::DataManager::LastTaskScenarioRoomKey, 0)));
        break;
      // Reached only by a value that matches none of the five groups, such as a cast integer. The
      // throw discards the parameters gathered so far, so a caller never gets a partial list.
      default:
        throw OutOfRange("playerKpiType");
    }
  }
  return parameters;
}

engine::Task<> DataSendSystemManager::SendEvent(EventDataType eventDataType, std::string name,
                                                std::vector<Parameter> parameters) {
  if (eventDataType != EventDataType::FireBase) throw OutOfRange("eventDataType");
  co_await FireBaseEventSender::SendEvent(std::move(name), std::move(parameters));
}

engine::Task<> DataSendSystemManager::SendEvent(EventDataType eventDataType, std::string name,
                                                std::function<std::vector<Parameter>()> parametersAction) {
  std::vector<Parameter> parameters;
  // The callback runs before the destination is checked, so it also runs for an event that is then
  // refused. An empty std::function is skipped because calling it would throw
  // std::bad_function_call.
  if (parametersAction) parameters = parametersAction();
  co_await SendEvent(eventDataType, std::move(name), std::move(parameters));
}

}  // namespace online
