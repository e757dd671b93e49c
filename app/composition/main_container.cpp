/*
 * Creates the app-wide services on first use, hands out references to their fields, and rebuilds
 * or drops them. Most fields sit in the storages of the lower layers; three stay in Fields here.
 * The accessors go through Touch, so the first read of a field runs the full creation in its fixed
 * order. Reset remakes part of the set in place, while ResetForTests, which the world's teardown
 * also runs, moves _fields out and drops the set in reverse. A new service therefore needs its
 * place in creation, dropping and access alike.
 */
#include "app/composition/main_container.h"

#include "app/composition/layer_wiring.h"
#include "core_game/end_game/end_game_notifier.h"
#include "core_game/level_modes/i_level_generator.h"
#include "core_game/services/core_game_services.h"
#include "foundation/clock/time_manager.h"
#include "foundation/conditional_actions/conditional_action_manager.h"
#include "foundation/effects/visual_effect_manager.h"
#include "foundation/hearts/heart_manager.h"
#include "foundation/loading/loading_manager.h"
#include "foundation/notifications/notification_handler.h"
#include "foundation/player_data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/timers/timer_manager.h"
#include "home/core_changes/player_recent_core_changed_data.h"
#include "home/core_changes/player_recent_core_changed_data_store.h"
#include "home/scenario/game_scenario_manager.h"
#include "live_ops/bots/bot_manager.h"
#include "live_ops/bots/bot_profile_generator.h"
#include "live_ops/containers/live_ops_sub_container.h"
#include "live_ops/services/live_ops_services.h"
#include "live_ops/win_streak/win_streak_main_logic.h"
#include "online/ab_test/ab_test_manager.h"
#include "online/ads/adivery_manager.h"
#include "online/kpi/data_send_system_manager.h"
#include "online/nakama/nakama_manager.h"
#include "online/remote_config/remote_config_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/world.h"

namespace foundation {

// Holds the fields that no lower layer's storage keeps. Its existence also marks the whole set as
// created, the parts in the other storages included.
struct MainContainer::Fields {
  std::shared_ptr<home::GameScenarioManager> gameScenarioManager;
  std::shared_ptr<online::DataSendSystemManager> dataSendSystemManager;
  LevelGeneratorTable levelGenerators;
};

std::unique_ptr<MainContainer::Fields> MainContainer::_fields;
std::vector<std::string> MainContainer::_creationOrder;
uint64_t MainContainer::_generation = 0;

namespace {

// The new object is built before the assignment releases the old one, so during a restart a
// constructor still finds the previous service in its own field. If the constructor throws, the
// field keeps its value and no name is recorded.
template <class T>
void Make(std::shared_ptr<T>& field, const char* name, std::vector<std::string>& order) {
  field = std::make_shared<T>();
  order.emplace_back(name);
}

// The pending level gains start from what the store kept, so that a win's gains outlive the process.
void MakePendingGains(std::shared_ptr<home::PlayerRecentCoreChangedData>& field,
                      std::vector<std::string>& order) {
  // With no current world the store is not read, and the gains start as a default record.
  field = std::make_shared<home::PlayerRecentCoreChangedData>(
      engine::World::TryCurrent() ? home::PlayerRecentCoreChangedDataStore::Load()
                                  : home::PlayerRecentCoreChangedData{});
  order.emplace_back("PlayerRecentCoreChangedData");
}

// Drops every service, those the lower layers keep with the rest, in the reverse of the order the container
// declares them (the order one struct of them all was destroyed in).
template <class Fields>
void DropAll(Fields& f) {
  // Both callers have already moved f out of _fields, so IsCreated returns false while the
  // services go. Resetting a field that was never filled does nothing, which lets the same list
  // clean up after a creation that stopped halfway.
  FoundationServices::Fields& s = FoundationServices::Storage();
  online::OnlineServices::Fields& o = online::OnlineServices::Storage();
  core_game::CoreGameServices::Fields& c = core_game::CoreGameServices::Storage();
  live_ops::LiveOpsServices::Fields& l = live_ops::LiveOpsServices::Storage();
  // LiveOpsSubContainer is made last and so goes first; PopupManager is made first and goes last
  // of the services. While a service is destroyed, the storage fields of those made before it are
  // still filled.
  c.liveOpsSubContainer.reset();
  c.playerRecentCoreChangedData.reset();
  c.currentLevelGenerator.reset();
  f.levelGenerators.clear();
  o.analyticsWrapper.reset();
  o.adiveryManager.reset();
  live_ops::WinStreakMainLogic::Slot().reset();
  s.notificationHandler.reset();
  c.endGameNotifier.reset();
  l.botProfileGenerator.reset();
  l.botManager.reset();
  f.dataSendSystemManager.reset();
  o.abTestManager.reset();
  o.remoteConfigManager.reset();
  s.conditionalActionManager.reset();
  o.nakamaManager.reset();
  s.heartManager.reset();
  s.timerManager.reset();
  s.timeManager.reset();
  s.visualEffectManager.reset();
  f.gameScenarioManager.reset();
  s.loadingManager.reset();
  s.dataManager.reset();
  s.soundManager.reset();
  s.popupManager.reset();
  s.timeTrackingController.Reset();
  s.visualEffectPlayer.Reset();
  s.loadingPlayer.Reset();
  s.soundPlayer.Reset();
  s.eventSystemHandler.Reset();
  s.cameraHandler.Reset();
}

}  // namespace

// The first fourteen of the creation order: what a restart makes anew.
void MainContainer::CreateRebuiltServices(Fields& f) {
  // The order matters to the constructors. While HeartManager is being made, the services above it
  // are new, but NakamaManager's field is not yet filled on a first touch, and on a restart it
  // still holds the old instance.
  auto& order = _creationOrder;
  FoundationServices::Fields& s = FoundationServices::Storage();
  online::OnlineServices::Fields& o = online::OnlineServices::Storage();
  Make(s.popupManager, "PopupManager", order);
  Make(s.soundManager, "SoundManager", order);
  Make(s.dataManager, "DataManager", order);
  Make(s.loadingManager, "LoadingManager", order);
  Make(f.gameScenarioManager, "GameScenarioManager", order);
  Make(s.visualEffectManager, "VisualEffectManager", order);
  Make(s.timeManager, "TimeManager", order);
  Make(s.timerManager, "TimerManager", order);
  Make(s.heartManager, "HeartManager", order);
  Make(o.nakamaManager, "NakamaManager", order);
  Make(s.conditionalActionManager, "ConditionalActionManager", order);
  Make(o.remoteConfigManager, "RemoteConfigManager", order);
  Make(o.abTestManager, "AbTestManager", order);
  Make(f.dataSendSystemManager, "DataSendSystemManager", order);
}

MainContainer::Fields& MainContainer::Touch() {
  if (_fields) return *_fields;
  // Published before the services are made, so that a constructor reading the container sees the
  // services made before it (and nothing is created twice).
  _fields = std::make_unique<Fields>();
  _creationOrder.clear();
  const uint64_t generation = ++_generation;
  try {
    Fields& f = *_fields;
    FoundationServices::Fields& s = FoundationServices::Storage();
    online::OnlineServices::Fields& o = online::OnlineServices::Storage();
    core_game::CoreGameServices::Fields& c = core_game::CoreGameServices::Storage();
    live_ops::LiveOpsServices::Fields& l = live_ops::LiveOpsServices::Storage();
    // A first touch records 22 names: fourteen from this call, then eight more, ending with
    // LiveOpsSubContainer.
    CreateRebuiltServices(f);
    Make(l.botManager, "BotManager", _creationOrder);
    Make(l.botProfileGenerator, "BotProfileGenerator", _creationOrder);
    Make(c.endGameNotifier, "EndGameNotifier", _creationOrder);
    Make(s.notificationHandler, "NotificationHandler", _creationOrder);
    Make(o.adiveryManager, "AdiveryManager", _creationOrder);
    f.levelGenerators.clear();
    _creationOrder.emplace_back("LevelGenerators");
    MakePendingGains(c.playerRecentCoreChangedData, _creationOrder);
    Make(c.liveOpsSubContainer, "LiveOpsSubContainer", _creationOrder);
  } catch (...) {
    // Emptying _fields first lets the next touch start a whole new creation instead of returning a
    // half-made set; the caller gets the original exception.
    std::unique_ptr<Fields> gone = std::move(_fields);
    DropAll(*gone);
    throw;
  }
  // The hook is registered only when creation has succeeded. Without a current world there is
  // none, and the set stays until ResetForTests is called.
  if (engine::World* world = engine::World::TryCurrent())
    world->OnTeardown([generation] {
      // If set 1 was dropped and set 2 created while the first world still stood, that world's
      // hook holds 1, sees 2 and leaves the new set alone. Reset does not raise the number, so the
      // hook also covers the services it remade.
      if (_generation == generation) ResetForTests();
    });
  return *_fields;
}

// Touch runs first, so a call before any creation makes the full set and then the rebuilt services
// a second time.
void MainContainer::Reset() {
  Fields& f = Touch();
  core_game::CoreGameServices::Fields& c = core_game::CoreGameServices::Storage();
  FoundationServices::Storage().visualEffectPlayer.Reset();
  // Dropped before the services are replaced and made again last, so the new sub-container is
  // constructed when the other rebuilt services are in place.
  c.liveOpsSubContainer.reset();
  // The store the bots were read from is erased or replaced.
  if (auto& bots = live_ops::LiveOpsServices::Storage().botManager) bots->DropTable();
  // After a restart the list holds 16 names: the fourteen rebuilt services,
  // PlayerRecentCoreChangedData and LiveOpsSubContainer.
  _creationOrder.clear();
  CreateRebuiltServices(f);
  MakePendingGains(c.playerRecentCoreChangedData, _creationOrder);
  Make(c.liveOpsSubContainer, "LiveOpsSubContainer", _creationOrder);
}

// Asks without creating anything. The answer is already true while the constructors of the first
// touch run, because _fields is published before them.
bool MainContainer::IsCreated() {
  return _fields != nullptr;
}

// Does not touch the container, so the list is empty before the first creation. The reference is
// to the live vector, which the next creation rewrites; copy it to compare two creations.
const std::vector<std::string>& MainContainer::CreationOrder() {
  return _creationOrder;
}

void MainContainer::ResetForTests() {
  // Services are destroyed here and must not read the container from their destructors (that would
  // create a fresh set).
  std::unique_ptr<Fields> gone = std::move(_fields);
  _creationOrder.clear();
  // A second call, or a teardown after the set has been dropped, finds null here and does nothing.
  if (gone) DropAll(*gone);
}

// Creation does not fill this handle or the other scene-object handles below; they stay empty
// until something assigns them. Assigning through the returned reference changes the very field in
// the lower layer's storage.
engine::Ref<foundation::CameraHandler>& MainContainer::CameraHandler() {
  Touch();
  return FoundationServices::Storage().cameraHandler;
}
engine::Ref<foundation::EventSystemHandler>& MainContainer::EventSystemHandler() {
  Touch();
  return FoundationServices::Storage().eventSystemHandler;
}
engine::Ref<foundation::SoundPlayer>& MainContainer::SoundPlayer() {
  Touch();
  return FoundationServices::Storage().soundPlayer;
}
engine::Ref<foundation::LoadingPlayer>& MainContainer::LoadingPlayer() {
  Touch();
  return FoundationServices::Storage().loadingPlayer;
}
engine::Ref<foundation::VisualEffectPlayer>& MainContainer::VisualEffectPlayer() {
  Touch();
  return FoundationServices::Storage().visualEffectPlayer;
}
engine::Ref<foundation::TimeTrackingController>& MainContainer::TimeTrackingController() {
  Touch();
  return FoundationServices::Storage().timeTrackingController;
}
std::shared_ptr<foundation::PopupManager>& MainContainer::PopupManager() {
  Touch();
  return FoundationServices::Storage().popupManager;
}
std::shared_ptr<foundation::SoundManager>& MainContainer::SoundManager() {
  Touch();
  return FoundationServices::Storage().soundManager;
}
std::shared_ptr<foundation::DataManager>& MainContainer::DataManager() {
  Touch();
  return FoundationServices::Storage().dataManager;
}
std::shared_ptr<foundation::LoadingManager>& MainContainer::LoadingManager() {
  Touch();
  return FoundationServices::Storage().loadingManager;
}
// The reference points into Fields itself, so it must not be kept beyond the set's life. The same
// holds for DataSendSystemManager and LevelGenerators.
std::shared_ptr<home::GameScenarioManager>& MainContainer::GameScenarioManager() {
  return Touch().gameScenarioManager;
}
std::shared_ptr<foundation::VisualEffectManager>& MainContainer::VisualEffectManager() {
  Touch();
  return FoundationServices::Storage().visualEffectManager;
}
std::shared_ptr<foundation::TimeManager>& MainContainer::TimeManager() {
  Touch();
  return FoundationServices::Storage().timeManager;
}
std::shared_ptr<foundation::TimerManager>& MainContainer::TimerManager() {
  Touch();
  return FoundationServices::Storage().timerManager;
}
std::shared_ptr<foundation::HeartManager>& MainContainer::HeartManager() {
  Touch();
  return FoundationServices::Storage().heartManager;
}
std::shared_ptr<online::NakamaManager>& MainContainer::NakamaManager() {
  Touch();
  return online::OnlineServices::Storage().nakamaManager;
}
std::shared_ptr<foundation::ConditionalActionManager>& MainContainer::ConditionalActionManager() {
  Touch();
  return FoundationServices::Storage().conditionalActionManager;
}
std::shared_ptr<online::RemoteConfigManager>& MainContainer::RemoteConfigManager() {
  Touch();
  return online::OnlineServices::Storage().remoteConfigManager;
}
std::shared_ptr<online::AbTestManager>& MainContainer::AbTestManager() {
  Touch();
  return online::OnlineServices::Storage().abTestManager;
}
std::shared_ptr<online::DataSendSystemManager>& MainContainer::DataSendSystemManager() {
  return Touch().dataSendSystemManager;
}
std::shared_ptr<live_ops::BotManager>& MainContainer::BotManager() {
  Touch();
  return live_ops::LiveOpsServices::Storage().botManager;
}
std::shared_ptr<live_ops::BotProfileGenerator>& MainContainer::BotProfileGenerator() {
  Touch();
  return live_ops::LiveOpsServices::Storage().botProfileGenerator;
}
std::shared_ptr<core_game::EndGameNotifier>& MainContainer::EndGameNotifier() {
  Touch();
  return core_game::CoreGameServices::Storage().endGameNotifier;
}
std::shared_ptr<foundation::NotificationHandler>& MainContainer::NotificationHandler() {
  Touch();
  return FoundationServices::Storage().notificationHandler;
}
// Creation does not fill this slot, so it can be null even after Touch; Reset leaves its value as
// it is.
std::shared_ptr<live_ops::WinStreakMainLogic>& MainContainer::WinStreakMainLogic() {
  Touch();
  return live_ops::WinStreakMainLogic::Slot();
}
std::shared_ptr<online::AdiveryManager>& MainContainer::AdiveryManager() {
  Touch();
  return online::OnlineServices::Storage().adiveryManager;
}
std::shared_ptr<online::AnalyticsWrapper>& MainContainer::AnalyticsWrapper() {
  Touch();
  return online::OnlineServices::Storage().analyticsWrapper;
}
MainContainer::LevelGeneratorTable& MainContainer::LevelGenerators() {
  return Touch().levelGenerators;
}
std::shared_ptr<core_game::ILevelGenerator>& MainContainer::CurrentLevelGenerator() {
  Touch();
  return core_game::CoreGameServices::Storage().currentLevelGenerator;
}
std::shared_ptr<core_game::PlayerRecentCoreChangedData>& MainContainer::PlayerRecentCoreChangedData() {
  Touch();
  return core_game::CoreGameServices::Storage().playerRecentCoreChangedData;
}
// Reset replaces this object, so read the field again for each use instead of keeping a pointer to
// what it held.
std::shared_ptr<live_ops::LiveOpsSubContainer>& MainContainer::LiveOpsSubContainer() {
  Touch();
  return core_game::CoreGameServices::Storage().liveOpsSubContainer;
}

}  // namespace foundation

namespace foundation {
namespace {
// The lower layers' interfaces are filled in before main() runs, so that their first read already
// finds the composition root behind them.
[[maybe_unused]] const bool kLowerLayersWired = (WireLowerLayers(), true);
}  // namespace
}  // namespace foundation
