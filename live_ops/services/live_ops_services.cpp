/*
 * Holds the bot services in one shared set of fields, which the accessors return by reference
 * after making sure the services have been made.
 */
#include "live_ops/services/live_ops_services.h"

#include "foundation/services/foundation_services.h"

namespace live_ops {

LiveOpsServices::Fields& LiveOpsServices::Storage() {
  // Built on first call, so it does not depend on the initialisation order of other statics.
  static Fields fields;
  return fields;
}

std::shared_ptr<live_ops::BotManager>& LiveOpsServices::BotManager() {
  foundation::FoundationServices::MakeAll();
  return Storage().botManager;
}
std::shared_ptr<live_ops::BotProfileGenerator>& LiveOpsServices::BotProfileGenerator() {
  foundation::FoundationServices::MakeAll();
  return Storage().botProfileGenerator;
}

}  // namespace live_ops
