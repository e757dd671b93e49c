#pragma once

namespace online::event_server {

// What every sender of event records is.
class IDataSendManager {
 public:
  virtual ~IDataSendManager() = default;
};

}  // namespace online::event_server
