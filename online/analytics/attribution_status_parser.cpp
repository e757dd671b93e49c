/*
 * Turns Metrix's status text into MyAttributionStatus, and the enum into a readable name for logs.
 * The two are not inverses: Parse compares the exact upper-case form, so Parse("Attributed") gives
 * Unknown.
 */
#include "online/analytics/attribution_status_parser.h"

namespace online {

std::string_view ToString(MyAttributionStatus status) {
  switch (status) {
    case MyAttributionStatus::Attributed:
      return "Attributed";
    case MyAttributionStatus::NotAttributedYet:
      return "NotAttributedYet";
    case MyAttributionStatus::NotNeeded:
      return "NotNeeded";
    case MyAttributionStatus::Unknown:
      return "Unknown";
  }
  // Reached only by a value outside the enumeration, such as a cast integer; without it the
  // function would end with no return value.
  return "Unknown";
}

MyAttributionStatus AttributionStatusParser::Parse(std::string_view status) {
  if (status == "ATTRIBUTED") return MyAttributionStatus::Attributed;
  if (status == "NOT_ATTRIBUTED_YET") return MyAttributionStatus::NotAttributedYet;
  if (status == "ATTRIBUTION_NOT_NEEDED") return MyAttributionStatus::NotNeeded;
  return MyAttributionStatus::Unknown;
}

}  // namespace online
