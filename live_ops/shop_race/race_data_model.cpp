/*
 * Stores the race's bots as one JSON text in the preferences and reads them back, never letting a
 * bad record reach the caller as an exception.
 */
#include "live_ops/shop_race/race_data_model.h"

#include <exception>

#include "foundation/prefs/pref_manager.h"
#include "live_ops/shop_race/shop_race_token_generator.h"
#include "platform/engine/log.h"

namespace live_ops {

using foundation::JsonSerializationUtility;
using foundation::PrefManager;

RaceDataModel RaceDataModel::FromPrefs() {
  const std::string text = PrefManager::LoadString(ShopRaceTokenGenerator::GetRaceDataModelToken(), "");
  try {
    // Text that yields no value falls back here, while text that fails to parse or convert throws
    // and is logged below. Neither path changes the stored text.
    return JsonSerializationUtility::Deserialize<RaceDataModel>(text).value_or(RaceDataModel{});
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("The stored race cannot be read and counts as none: ") + e.what());
    return {};
  }
}

void RaceDataModel::ToPrefs() const {
  PrefManager::SaveString(ShopRaceTokenGenerator::GetRaceDataModelToken(),
                          JsonSerializationUtility::Serialize(*this));
}

}  // namespace live_ops
