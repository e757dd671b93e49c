/*
 * Opens the recovery page, fills its two columns and ties its buttons to the recovery manager.
 * Open makes the page and starts ShowData, which writes the local side and placeholders before it
 * waits for the copy. Reading and discarding make do with a temporary manager when the services
 * hold none, while the restore waits for theirs.
 */
#include "online/recovery/recovery_page_controller.h"

#include <memory>

#include "online/recovery/game_recovery_manager.h"
#include "online/services/online_services.h"
#include "platform/engine/game_object.h"

namespace online {

void RecoveryPageController::Awake() {
  if (engine::Button* button = recovery.Get())
    button->onClick.AddListener([this] { engine::Spawn(this, Recover()); });
  if (engine::Button* button = discard.Get())
    button->onClick.AddListener([this] {
      if (auto manager = OnlineServices::GameRecoveryManager())
        manager->DiscardData();
      else
        std::make_shared<GameRecoveryManager>()->DiscardData();
      engine::Destroy(&gameObject());
    });
}

engine::Task<> RecoveryPageController::Recover() {
  co_await engine::WaitUntil([] { return OnlineServices::GameRecoveryManager() != nullptr; });
  // Spawned without this component, unlike Recover itself, so the restore is not tied to the page.
  engine::Spawn(OnlineServices::GameRecoveryManager()->RecoverData());
}

RecoveryPageController* RecoveryPageController::Open() {
  engine::GameObject* page = engine::Instantiate(TemplateKey);
  auto* controller = page ? page->GetComponent<RecoveryPageController>() : nullptr;
  if (controller) engine::Spawn(controller, controller->ShowData());
  return controller;
}

engine::Task<> RecoveryPageController::ShowData() {
  GameRecoveryPageView* view = pageView.Get();
  if (!view) co_return;
  auto manager = OnlineServices::GameRecoveryManager();
  if (!manager) manager = std::make_shared<GameRecoveryManager>();
  GameRecoveryManager::SetOfflineData(*view);
  manager->SetOnlineData(*view, {});
  auto copy = co_await manager->ReadCopyForPage();
  // The view may have gone during the wait, so it is looked up again before it is written.
  if (copy && (view = pageView.Get())) manager->SetOnlineData(*view, *copy);
}

}  // namespace online
