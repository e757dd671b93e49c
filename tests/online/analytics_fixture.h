#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/player_data/device_identifier.h"
#include "foundation/prefs/pref_manager.h"
#include "online/analytics/fire_base_initializer.h"
#include "platform/engine/task.h"
#include "platform/engine/testing/harness.h"
#include "platform/services/analytics/fake_analytics_sdks.h"

namespace analytics_test {

using platform::SdkCall;

// The four analytics libraries replaced by doubles, a device id, a fresh preferences store and a fresh
// Firebase bring-up. The harness's world holds the containers, and goes before the doubles.
class AnalyticsTest : public ::testing::Test {
 protected:
  static constexpr const char* kDeviceId = "device-7f3a";
  // The first 16 hex digits of SHA-256("device-7f3a").
  static constexpr const char* kDevicePublicId = "0eb795e6c8fc6d4b";

  void SetUp() override {
    foundation::PrefManager::ResetForTests();
    foundation::DeviceIdentifier::SetSource([] { return std::string(kDeviceId); });
    online::FireBaseInitializer::ResetForTests();
  }
  void TearDown() override {
    online::FireBaseInitializer::ResetForTests();
    foundation::DeviceIdentifier::SetSource(nullptr);
    foundation::PrefManager::ResetForTests();
  }

  // Starts a task on the world; it runs as the frames go.
  engine::TaskHandle Run(engine::Task<> task) { return harness.world().tasks().Spawn(std::move(task)); }

  void ClearCalls() {
    sdks.gameAnalytics.calls.clear();
    sdks.firebase.calls.clear();
    sdks.metrix.calls.clear();
    sdks.appMetrica.calls.clear();
  }

  platform::FakeAnalyticsSdks sdks;
  engine::testkit::Harness harness;
};

}  // namespace analytics_test
