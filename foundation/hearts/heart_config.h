#pragma once
#include "foundation/utils/json_serialization_utility.h"
#include "foundation/utils/time_span_wrapper.h"

namespace foundation {

// The designers' heart settings (configuration asset "HeartConfig").
struct HeartConfig {
  int maxHeartCount = 5;
  // Hearts given per refill.
  int heartRefillCount = 1;
  TimeSpanWrapper heartRefillTime{0, 0, 15, 0};
  // Coins for a full set, charged by the need-more-hearts popup.
  int heartRefillCost = 0;
};
KASHI_JSON_RECORD(HeartConfig, maxHeartCount, heartRefillCount, heartRefillTime, heartRefillCost)

}  // namespace foundation
