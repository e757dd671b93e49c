#pragma once
#include <memory>

#include "platform/engine/object.h"

namespace foundation {
class CameraHandler;
class ConditionalActionManager;
class DataManager;
class EventSystemHandler;
class HeartManager;
class HeartView;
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

// The foundation's own services and scene singletons, as this layer reads them: the same fields the
// composition root's containers hand out (MainContainer's, and the main menu's heart view), kept here
// so that the foundation needs nothing above it. Writing a field replaces it for every reader.
//
// The composition root owns the services: the first read of any field has it make them all, as the
// first touch of its container does. A program without the composition root reads empty fields.
class FoundationServices {
 public:
  struct Fields {
    engine::Ref<foundation::CameraHandler> cameraHandler;
    engine::Ref<foundation::EventSystemHandler> eventSystemHandler;
    engine::Ref<foundation::SoundPlayer> soundPlayer;
    engine::Ref<foundation::LoadingPlayer> loadingPlayer;
    engine::Ref<foundation::VisualEffectPlayer> visualEffectPlayer;
    engine::Ref<foundation::TimeTrackingController> timeTrackingController;
    std::shared_ptr<foundation::PopupManager> popupManager;
    std::shared_ptr<foundation::SoundManager> soundManager;
    std::shared_ptr<foundation::DataManager> dataManager;
    std::shared_ptr<foundation::LoadingManager> loadingManager;
    std::shared_ptr<foundation::VisualEffectManager> visualEffectManager;
    std::shared_ptr<foundation::TimeManager> timeManager;
    std::shared_ptr<foundation::TimerManager> timerManager;
    std::shared_ptr<foundation::HeartManager> heartManager;
    std::shared_ptr<foundation::ConditionalActionManager> conditionalActionManager;
    std::shared_ptr<foundation::NotificationHandler> notificationHandler;
    // The main menu's heart widget, registered by that scene; absent outside it.
    engine::Ref<foundation::HeartView> heartView;
  };

  static engine::Ref<foundation::CameraHandler>& CameraHandler();
  static engine::Ref<foundation::EventSystemHandler>& EventSystemHandler();
  static engine::Ref<foundation::SoundPlayer>& SoundPlayer();
  static engine::Ref<foundation::LoadingPlayer>& LoadingPlayer();
  static engine::Ref<foundation::VisualEffectPlayer>& VisualEffectPlayer();
  static engine::Ref<foundation::TimeTrackingController>& TimeTrackingController();
  static std::shared_ptr<foundation::PopupManager>& PopupManager();
  static std::shared_ptr<foundation::SoundManager>& SoundManager();
  static std::shared_ptr<foundation::DataManager>& DataManager();
  static std::shared_ptr<foundation::LoadingManager>& LoadingManager();
  static std::shared_ptr<foundation::VisualEffectManager>& VisualEffectManager();
  static std::shared_ptr<foundation::TimeManager>& TimeManager();
  static std::shared_ptr<foundation::TimerManager>& TimerManager();
  static std::shared_ptr<foundation::HeartManager>& HeartManager();
  static std::shared_ptr<foundation::ConditionalActionManager>& ConditionalActionManager();
  static std::shared_ptr<foundation::NotificationHandler>& NotificationHandler();
  // Reading it makes nothing: the main menu's container owns it.
  static engine::Ref<foundation::HeartView>& HeartView();

  // True once the services exist.
  static bool IsCreated();
  // Has the composition root make the services if they do not exist yet (the lookups of the layers
  // above the foundation share this owner).
  static void MakeAll();

  // For the composition root: the fields themselves (reading them makes nothing), and how to make the
  // services on a first read and tell whether they exist.
  static Fields& Storage();
  static void SetOwner(void (*makeAll)(), bool (*isCreated)());
};

}  // namespace foundation
