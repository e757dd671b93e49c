/*
 * Chains FireBaseInitializer's two waits before logging a Firebase event with its parameters.
 */
#include "online/analytics/fire_base_event_sender.h"

#include "online/analytics/fire_base_initializer.h"

namespace online {

engine::Task<> FireBaseEventSender::SendEvent(std::string name,
                                              std::vector<platform::FirebaseParameter> parameters) {
  co_await FireBaseInitializer::InitFireBase();
  // The call above returns at once when another flow began the bring-up; this waits for that one.
  co_await FireBaseInitializer::WhenBroughtUp();
  platform::FirebaseSdk::Shared().LogEvent(name, parameters);
}

}  // namespace online
