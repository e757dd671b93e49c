#pragma once

namespace online {

// The groups of figures a KPI event can carry.
enum class PlayerKpiType {
  PersonalData = 0,
  PrefrenceData = 1,
  InventoryData = 2,
  CoreGameData = 3,
  MetaData = 4
};

}  // namespace online
