#pragma once
#include "online/event_server/event_data.h"
#include "online/event_server/i_data_send_manager.h"

namespace online::event_server {

// Records the server keeps one of per event and user: a later one replaces the earlier.
class IReplacingDataSendManager : public virtual IDataSendManager {
 public:
  virtual void SendReplacingData(const EventData& eventData) = 0;
};

}  // namespace online::event_server
