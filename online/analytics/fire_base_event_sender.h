#pragma once
#include <string>
#include <vector>

#include "platform/engine/task.h"
#include "platform/services/analytics/firebase_sdk.h"

namespace online {

// Firebase Analytics events with parameters, sent once Firebase has been brought up.
class FireBaseEventSender {
 public:
  // Starts the bring-up if nobody has, waits for it (also when another flow started it), then logs the
  // event. An error fails the task.
  static engine::Task<> SendEvent(std::string name, std::vector<platform::FirebaseParameter> parameters);
};

}  // namespace online
