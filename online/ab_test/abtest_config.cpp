/*
 * Turns the cohort's name and entries into JSON text.
 */
#include "online/ab_test/abtest_config.h"

namespace online {

std::string AbtestConfig::ExportConfig() const {
  return foundation::JsonSerializationUtility::Serialize(*this);
}

}  // namespace online
