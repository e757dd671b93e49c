#pragma once
#include <string>

namespace foundation {

// Loads a channel asset and registers the channel; NotificationID is the id to send to.
class LoadNotificationChannelDetail {
 public:
  LoadNotificationChannelDetail() = default;
  // Blocking; a missing or unreadable asset throws the asset error.
  explicit LoadNotificationChannelDetail(const std::string& assetName);

  std::string NotificationID;
};

}  // namespace foundation
