/*
 * Publishes the menu's heart view in the foundation storage and withdraws it on destruction.
 */
#include "home/widgets/main_menu_sub_container.h"

#include "foundation/hearts/heart_view.h"
#include "foundation/services/foundation_services.h"

namespace home {

void MainMenuSubContainer::Awake() {
  foundation::FoundationServices::Storage().heartView = heartView;
}

void MainMenuSubContainer::OnDestroy() {
  auto& field = foundation::FoundationServices::Storage().heartView;
  // Another menu may have published its own view since; that one is left alone.
  if (field.Get() == heartView.Get()) field = {};
}

}  // namespace home
