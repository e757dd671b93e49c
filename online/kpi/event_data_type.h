#pragma once

namespace online {

// Where a KPI event goes.
enum class EventDataType { FireBase = 0 };

}  // namespace online
