#include "foundation/hearts/heart_controller.h"

#include "foundation/hearts/heart_manager.h"
#include "foundation/services/foundation_services.h"

namespace foundation {
namespace {

engine::Task<> InitHearts(std::shared_ptr<HeartManager> hearts) {
  co_await hearts->Init();
}

}  // namespace

void HeartController::Awake() {
  if (engine::Button* button = buyHeartButton.Get())
    button->onClick.AddListener([] {
      if (auto& hearts = FoundationServices::HeartManager()) hearts->HandleBuyHeartRequest();
    });
  // The task keeps the manager it initialises, even if a restart replaces the container's.
  engine::Spawn(this, InitHearts(FoundationServices::HeartManager()));
}

void HeartController::OnDestroy() {
  if (FoundationServices::IsCreated())
    if (auto& hearts = FoundationServices::HeartManager()) hearts->Dispose();
}

}  // namespace foundation
