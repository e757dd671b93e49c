/*
 * Serializes the offer's config to text and deletes its preference keys, going through
 * GetAllTokens so that a key added there is cleared too.
 */
#include "live_ops/special_offer/special_offer_config.h"

#include "foundation/prefs/pref_manager.h"

namespace live_ops {

std::string SpecialOfferConfig::ExportConfig() const {
  return foundation::JsonSerializationUtility::Serialize(*this);
}

void SpecialOfferTokenGenerator::ClearAllTokensData() {
  foundation::PrefManager::Transaction transaction;
  for (const std::string& key : GetAllTokens()) foundation::PrefManager::DeleteData(key);
}

}  // namespace live_ops
