/*
 * Awake credits the waiting level gains and Start reads the totals afterwards, so the printed
 * numbers come from after the credit. Each text is written once, so a later change in stars or
 * coins doesn't reach it.
 */
#include "content/home/home_stand_in_counters.h"

#include <string>

#include "app/composition/main_container.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/utils/localization_utils.h"
#include "home/core_changes/player_recent_core_changed_data.h"
#include "home/core_changes/player_recent_core_changed_data_store.h"
#include "platform/engine/ui/text.h"

namespace content {

using foundation::MainContainer;

void HomeStandInCounters::Awake() {
  home::PlayerRecentCoreChangedDataStore::Credit(*MainContainer::PlayerRecentCoreChangedData());
}

void HomeStandInCounters::Start() {
  foundation::DataManager& data = *MainContainer::DataManager();
  data.Initialize();
  auto persian = [](int value) {
    return foundation::LocalizationUtils::ToPersianNumbers(std::to_string(value));
  };
  // A reference that gives null is skipped, so either text may be left unset.
  if (auto* t = starText.Get()) t->text = "ستاره: " + persian(data.PlayerStar());
  if (auto* t = coinText.Get()) t->text = "سکه: " + persian(data.PlayerCoin());
}

}  // namespace content
