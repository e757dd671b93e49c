/*
 * Holds one program-wide set of home-screen references, plus two functions that reach services
 * elsewhere. Most accessors return a reference to the slot itself, so the same call serves to read
 * it and to assign it. SetLinks has to run before LevelGenerators is called.
 */
#include "home/services/home_services.h"

#include <stdexcept>
#include <utility>

namespace home {

namespace {
HomeServices::Links& TheLinks() {
  // Built on the first call, so it does not depend on the order in which files initialise their
  // statics.
  static HomeServices::Links links;
  return links;
}
}  // namespace

HomeServices::Fields& HomeServices::Storage() {
  static Fields fields;
  return fields;
}

void HomeServices::SetLinks(Links links) {
  // Replaces both links together; one left empty in the argument becomes unset.
  TheLinks() = std::move(links);
}

engine::Ref<home::PlayerHomeDataUpdater>& HomeServices::PlayerHomeDataUpdater() {
  return Storage().playerHomeDataUpdater;
}
engine::Ref<home::InShopPlayerDataUpdater>& HomeServices::InShopPlayerDataUpdater() {
  return Storage().inShopPlayerDataUpdater;
}
std::shared_ptr<MenuPageBtnViewTable>& HomeServices::MenuPageBtnViewCollection() {
  return Storage().menuPageBtnViewCollection;
}
engine::Ref<home::MainMenuView>& HomeServices::MainMenuView() {
  return Storage().mainMenuView;
}
std::shared_ptr<home::MainMenuManager>& HomeServices::MainMenuManager() {
  return Storage().mainMenuManager;
}
std::shared_ptr<home::MainMenuScrollObserver>& HomeServices::MainMenuScrollObserver() {
  return Storage().mainMenuScrollObserver;
}

engine::Ref<home::ShopPurchaseHandler>& HomeServices::ShopPurchaseHandler() {
  return Storage().shopPurchaseHandler;
}
std::shared_ptr<home::GiftCodeContainer>& HomeServices::GiftCodeContainer() {
  return Storage().giftCodeContainer;
}

HomeServices::LevelGeneratorTable& HomeServices::LevelGenerators() {
  // The result is a reference, so a missing link cannot be reported as null and throws instead.
  if (!TheLinks().levelGenerators) throw std::logic_error("HomeServices: the level modes are not linked");
  return TheLinks().levelGenerators();
}

std::shared_ptr<online::DataSendSystemManager> HomeServices::DataSendSystemManager() {
  return TheLinks().dataSendSystemManager ? TheLinks().dataSendSystemManager() : nullptr;
}

}  // namespace home
