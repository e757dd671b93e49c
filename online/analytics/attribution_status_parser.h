#pragma once
#include <string_view>

#include "online/analytics/my_attribution_status.h"

namespace online {

// Metrix's status text: "ATTRIBUTED", "NOT_ATTRIBUTED_YET", "ATTRIBUTION_NOT_NEEDED"; anything else is
// Unknown.
class AttributionStatusParser {
 public:
  static MyAttributionStatus Parse(std::string_view status);
};

}  // namespace online
