#pragma once
#include "online/event_server/event_data.h"
#include "online/event_server/i_data_send_manager.h"

namespace online::event_server {

// Records the server keeps every one of.
class IRepeatingDataSendManager : public virtual IDataSendManager {
 public:
  virtual void SendRepeatingData(const EventData& eventData) = 0;
};

}  // namespace online::event_server
