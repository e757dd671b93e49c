#pragma once
// The seasonal event's entry on the headless harness against a loopback devserver holding a running
// event: the shipped event configuration active under the fixture's loader, its button made by the
// activation check on the fixture's bars.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/utils/json_serialization_utility.h"
#include "live_ops/yalda/yalda_event_config.h"
#include "live_ops/yalda/yalda_event_container.h"
#include "live_ops/yalda/yalda_event_menu_button.h"
#include "live_ops/yalda/yalda_event_popup.h"
#include "live_ops_fixture.h"
#include "tests/net/loopback.h"
#include "tools/devserver/dev_server.h"

namespace live_ops_test {

class YaldaEntryTest : public LiveOpsFixture {
 protected:
  void SetUp() override {
    devserver::DevServerConfig settings;
    settings.serverKey = kServerKey;
    settings.yalda.runningDays = 3;
    server = std::make_unique<devserver::DevServer>(settings);
    serverPort = server->Start(0);
    BeforeTheGameStarts();
    LiveOpsFixture::SetUp();
    live_ops::YaldaEventContainer::Reset();
    std::ifstream shipped(std::string(KASHI_ASSET_DIR) + "/config/YaldaEventConfig.json");
    config = Event<live_ops::YaldaEventConfig>("Yalda");
    *config = nlohmann::json::parse(shipped).get<live_ops::YaldaEventConfig>();
    // Held at once whatever the season: the button shows for an activated event.
    config->Conditions.clear();
    Register({"Yalda"});
    MainContainer::DataManager()->SetPlayerScore(config->MinLevel);
  }
  void TearDown() override {
    live_ops::YaldaEventContainer::Reset();
    LiveOpsFixture::TearDown();
    server.reset();
  }

  // The game's start-up below may already log the device in: faults that must meet its first requests
  // go on here.
  virtual void BeforeTheGameStarts() {}

  // Unix seconds now, as the devserver's clock reads them.
  static int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  void WriteState(const std::string& json) {
    server->WriteSystemObject("YaldaEvent", "YaldaRemoteData", json);
  }
  bool RunUntil(const std::function<bool()>& done, double seconds = 8) {
    return nettest::RunUntil(h, done, seconds);
  }
  // The activation check makes the button; its own checks against the server are then under way.
  live_ops::YaldaEventMenuButton* MakeButton() {
    if (!bars) bars = MakeBars();
    Check();
    engine::GameObject* button =
        LiveOps().EventButtonActivator->GetActiveButton(typeid(live_ops::YaldaEventConfig));
    return button ? button->GetComponent<live_ops::YaldaEventMenuButton>() : nullptr;
  }
  static std::string Caption(live_ops::YaldaEventMenuButton* button) {
    return button && button->timerText ? button->timerText->text : "";
  }
  live_ops::YaldaEventPopup* ShownEventPopup() {
    engine::GameObject* popup = ActivePopup();
    return popup ? popup->GetComponent<live_ops::YaldaEventPopup>() : nullptr;
  }

  std::unique_ptr<devserver::DevServer> server;
  std::shared_ptr<live_ops::YaldaEventConfig> config;
  live_ops::EventButtonActivationView* bars = nullptr;
};

}  // namespace live_ops_test
