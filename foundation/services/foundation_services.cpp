/*
 * Holds the one set of service fields and reaches the composition root through two function
 * pointers, so this layer can have its services made without including anything from above.
 * Accessors go through Touch, which runs the registered maker before handing out a reference into
 * Storage; the heart view's accessor reads Storage directly. SetOwner has to run before the first
 * such read, because until then MakeAll does nothing and the fields come back empty.
 */
#include "foundation/services/foundation_services.h"

namespace foundation {
namespace {

void (*g_makeAll)() = nullptr;
bool (*g_isCreated)() = nullptr;

FoundationServices::Fields& Touch() {
  // Runs on every read, not just the first, so the registered maker has to return early once the
  // services exist. While making them it should fill the fields through Storage, since an accessor
  // called from inside it would enter it again.
  FoundationServices::MakeAll();
  return FoundationServices::Storage();
}

}  // namespace

FoundationServices::Fields& FoundationServices::Storage() {
  // Built on first use, so static initialization order does not matter; references into it stay
  // valid until the program exits.
  static Fields fields;
  return fields;
}

void FoundationServices::SetOwner(void (*makeAll)(), bool (*isCreated)()) {
  g_makeAll = makeAll;
  g_isCreated = isCreated;
}

void FoundationServices::MakeAll() {
  if (g_makeAll) g_makeAll();
}

bool FoundationServices::IsCreated() {
  // Without a registered owner this answers false instead of calling through a null pointer.
  return g_isCreated && g_isCreated();
}

engine::Ref<foundation::CameraHandler>& FoundationServices::CameraHandler() {
  return Touch().cameraHandler;
}
engine::Ref<foundation::EventSystemHandler>& FoundationServices::EventSystemHandler() {
  return Touch().eventSystemHandler;
}
engine::Ref<foundation::SoundPlayer>& FoundationServices::SoundPlayer() {
  return Touch().soundPlayer;
}
engine::Ref<foundation::LoadingPlayer>& FoundationServices::LoadingPlayer() {
  return Touch().loadingPlayer;
}
engine::Ref<foundation::VisualEffectPlayer>& FoundationServices::VisualEffectPlayer() {
  return Touch().visualEffectPlayer;
}
engine::Ref<foundation::TimeTrackingController>& FoundationServices::TimeTrackingController() {
  return Touch().timeTrackingController;
}
std::shared_ptr<foundation::PopupManager>& FoundationServices::PopupManager() {
  return Touch().popupManager;
}
std::shared_ptr<foundation::SoundManager>& FoundationServices::SoundManager() {
  return Touch().soundManager;
}
std::shared_ptr<foundation::DataManager>& FoundationServices::DataManager() {
  return Touch().dataManager;
}
std::shared_ptr<foundation::LoadingManager>& FoundationServices::LoadingManager() {
  return Touch().loadingManager;
}
std::shared_ptr<foundation::VisualEffectManager>& FoundationServices::VisualEffectManager() {
  return Touch().visualEffectManager;
}
std::shared_ptr<foundation::TimeManager>& FoundationServices::TimeManager() {
  return Touch().timeManager;
}
std::shared_ptr<foundation::TimerManager>& FoundationServices::TimerManager() {
  return Touch().timerManager;
}
std::shared_ptr<foundation::HeartManager>& FoundationServices::HeartManager() {
  return Touch().heartManager;
}
std::shared_ptr<foundation::ConditionalActionManager>& FoundationServices::ConditionalActionManager() {
  return Touch().conditionalActionManager;
}
std::shared_ptr<foundation::NotificationHandler>& FoundationServices::NotificationHandler() {
  return Touch().notificationHandler;
}
engine::Ref<foundation::HeartView>& FoundationServices::HeartView() {
  return Storage().heartView;
}

}  // namespace foundation
