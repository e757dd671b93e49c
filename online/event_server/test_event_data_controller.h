#pragma once
#include <memory>

#include "online/event_server/data_event_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"

namespace online::event_server {

// A developer screen's two buttons: one sends a replacing record, the other a repeating one, through a
// client of its own.
class TestEventDataController : public engine::Component {
 public:
  static constexpr const char* kTestValue = "TestEventData2";

  engine::Ref<engine::Button> sendRecord;
  engine::Ref<engine::Button> sendRecordUnlimited;

  void Awake() override;
  void OnDestroy() override;

  DataEventManager* dataEventManager() const { return _dataEventManager.get(); }

 private:
  std::unique_ptr<DataEventManager> _dataEventManager;
  int _sendRecordListener = 0;
  int _sendRecordUnlimitedListener = 0;
};

}  // namespace online::event_server
