#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/object.h"

namespace foundation {
class CameraHandler;
class ConditionalActionManager;
class DataManager;
class EventSystemHandler;
class HeartManager;
class LoadingManager;
class LoadingPlayer;
class NotificationHandler;
class PopupManager;
class SoundManager;
class SoundPlayer;
class TimeManager;
class TimerManager;
class TimeTrackingController;
class VisualEffectManager;
class VisualEffectPlayer;
}  // namespace foundation
namespace online {
class AbTestManager;
class AdiveryManager;
class AnalyticsWrapper;
class DataSendSystemManager;
class NakamaManager;
class RemoteConfigManager;
}  // namespace online
namespace home {
class GameScenarioManager;
}  // namespace home
namespace live_ops {
class BotManager;
class BotProfileGenerator;
class LiveOpsSubContainer;
class WinStreakMainLogic;
}  // namespace live_ops
namespace core_game {
class EndGameNotifier;
class ILevelGenerator;
struct PlayerRecentCoreChangedData;
}  // namespace core_game

namespace foundation {

// The app-wide services and the persistent scene singletons: the one place the game finds them.
// Every accessor is a field that callers read and write directly; replacing a field's value is how a
// service is replaced. The first touch of any field creates all the services, in a fixed order, before
// it returns. Scene objects are held by handle, so a field left by a destroyed object reads as absent.
//
// The services belong to the engine world that was current at the first touch: when that world goes,
// everything here is dropped, and the next touch (in the next world) creates the services anew.
class MainContainer {
 public:
  using LevelGeneratorTable = std::map<std::type_index, std::shared_ptr<core_game::ILevelGenerator>>;

  // --- persistent scene singletons and objects registered by others ---
  static engine::Ref<foundation::CameraHandler>& CameraHandler();
  static engine::Ref<foundation::EventSystemHandler>& EventSystemHandler();
  static engine::Ref<foundation::SoundPlayer>& SoundPlayer();
  static engine::Ref<foundation::LoadingPlayer>& LoadingPlayer();
  static engine::Ref<foundation::VisualEffectPlayer>& VisualEffectPlayer();
  static engine::Ref<foundation::TimeTrackingController>& TimeTrackingController();

  // --- services, in creation order ---
  static std::shared_ptr<foundation::PopupManager>& PopupManager();
  static std::shared_ptr<foundation::SoundManager>& SoundManager();
  static std::shared_ptr<foundation::DataManager>& DataManager();
  static std::shared_ptr<foundation::LoadingManager>& LoadingManager();
  static std::shared_ptr<home::GameScenarioManager>& GameScenarioManager();
  static std::shared_ptr<foundation::VisualEffectManager>& VisualEffectManager();
  static std::shared_ptr<foundation::TimeManager>& TimeManager();
  static std::shared_ptr<foundation::TimerManager>& TimerManager();
  static std::shared_ptr<foundation::HeartManager>& HeartManager();
  static std::shared_ptr<online::NakamaManager>& NakamaManager();
  static std::shared_ptr<foundation::ConditionalActionManager>& ConditionalActionManager();
  static std::shared_ptr<online::RemoteConfigManager>& RemoteConfigManager();
  static std::shared_ptr<online::AbTestManager>& AbTestManager();
  static std::shared_ptr<online::DataSendSystemManager>& DataSendSystemManager();
  static std::shared_ptr<live_ops::BotManager>& BotManager();
  static std::shared_ptr<live_ops::BotProfileGenerator>& BotProfileGenerator();
  static std::shared_ptr<core_game::EndGameNotifier>& EndGameNotifier();
  static std::shared_ptr<foundation::NotificationHandler>& NotificationHandler();
  static std::shared_ptr<live_ops::WinStreakMainLogic>& WinStreakMainLogic();
  static std::shared_ptr<online::AdiveryManager>& AdiveryManager();
  static std::shared_ptr<online::AnalyticsWrapper>& AnalyticsWrapper();
  // Level-mode class → its one instance, added by the play entries on first use.
  static LevelGeneratorTable& LevelGenerators();
  static std::shared_ptr<core_game::ILevelGenerator>& CurrentLevelGenerator();
  // The pending level gains: the home screen's, in a record the core game owns.
  static std::shared_ptr<core_game::PlayerRecentCoreChangedData>& PlayerRecentCoreChangedData();
  static std::shared_ptr<live_ops::LiveOpsSubContainer>& LiveOpsSubContainer();

  // The restart's reset: clears the visual-effect player and the live-ops sub-container, then makes
  // the first fourteen services, the pending level gains and the live-ops sub-container anew; keeps
  // everything else with its state.
  static void Reset();

  // True once the services exist (after the first touch, until the world they belong to goes).
  static bool IsCreated();
  // The fields the last creation (the first touch or a Reset) made, in the order it made them.
  static const std::vector<std::string>& CreationOrder();
  // Drops every field, as a new process would have it; the next touch creates the services again.
  static void ResetForTests();

 private:
  struct Fields;
  static Fields& Touch();
  static void CreateRebuiltServices(Fields& fields);

  static std::unique_ptr<Fields> _fields;
  static std::vector<std::string> _creationOrder;
  // Counts creations, so that a world's teardown only drops the services it saw created.
  static uint64_t _generation;
};

}  // namespace foundation
