/*
 * Wires two buttons to a DataEventManager that lives from Awake to OnDestroy; a click sends a
 * record, built at that moment, whose three fields start from the same test text.
 */
#include "online/event_server/test_event_data_controller.h"

namespace online::event_server {
namespace {

EventData TestRecord() {
  const char* value = TestEventDataController::kTestValue;
  return EventData{value, value, value};
}

}  // namespace

void TestEventDataController::Awake() {
  _dataEventManager = std::make_unique<DataEventManager>();
  if (auto* button = sendRecord.Get())
    _sendRecordListener =
        button->onClick.AddListener([this] { _dataEventManager->SendReplacingData(TestRecord()); });
  if (auto* button = sendRecordUnlimited.Get())
    _sendRecordUnlimitedListener =
        button->onClick.AddListener([this] { _dataEventManager->SendRepeatingData(TestRecord()); });
}

void TestEventDataController::OnDestroy() {
  // The listeners go before the manager is reset, because their lambdas dereference it on a click.
  if (auto* button = sendRecord.Get()) button->onClick.RemoveListener(_sendRecordListener);
  if (auto* button = sendRecordUnlimited.Get()) button->onClick.RemoveListener(_sendRecordUnlimitedListener);
  _dataEventManager.reset();
}

}  // namespace online::event_server
