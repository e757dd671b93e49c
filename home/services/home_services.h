#pragma once
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

#include "home/main_menu/menu_page_btn_view_table.h"
#include "platform/engine/object.h"

namespace core_game {
class ILevelGenerator;
}
namespace online {
class DataSendSystemManager;
}

namespace home {
class GiftCodeContainer;
class InShopPlayerDataUpdater;
class MainMenuManager;
class MainMenuScrollObserver;
class MainMenuView;
class PlayerHomeDataUpdater;
class ShopPurchaseHandler;

// The home screen's scene objects and services that this layer reads: the same fields MainMenuContainer
// hands out, kept here so that the home screen needs nothing above it. Registered by the main menu;
// reading them makes nothing.
class HomeServices {
 public:
  struct Fields {
    engine::Ref<home::PlayerHomeDataUpdater> playerHomeDataUpdater;
    engine::Ref<home::InShopPlayerDataUpdater> inShopPlayerDataUpdater;
    std::shared_ptr<MenuPageBtnViewTable> menuPageBtnViewCollection;
    engine::Ref<home::MainMenuView> mainMenuView;
    std::shared_ptr<home::MainMenuManager> mainMenuManager;
    std::shared_ptr<home::MainMenuScrollObserver> mainMenuScrollObserver;
    engine::Ref<home::ShopPurchaseHandler> shopPurchaseHandler;
    std::shared_ptr<home::GiftCodeContainer> giftCodeContainer;
  };
  using LevelGeneratorTable = std::map<std::type_index, std::shared_ptr<core_game::ILevelGenerator>>;
  // What the play entries reach of the app-wide services, filled by the composition root.
  struct Links {
    std::function<LevelGeneratorTable&()> levelGenerators;
    std::function<std::shared_ptr<online::DataSendSystemManager>()> dataSendSystemManager;
  };

  static engine::Ref<home::PlayerHomeDataUpdater>& PlayerHomeDataUpdater();
  static engine::Ref<home::InShopPlayerDataUpdater>& InShopPlayerDataUpdater();
  static std::shared_ptr<MenuPageBtnViewTable>& MenuPageBtnViewCollection();
  static engine::Ref<home::MainMenuView>& MainMenuView();
  static std::shared_ptr<home::MainMenuManager>& MainMenuManager();
  static std::shared_ptr<home::MainMenuScrollObserver>& MainMenuScrollObserver();
  static engine::Ref<home::ShopPurchaseHandler>& ShopPurchaseHandler();
  static std::shared_ptr<home::GiftCodeContainer>& GiftCodeContainer();
  // MainContainer.LevelGenerators: the one instance of each level mode, kept across restarts.
  static LevelGeneratorTable& LevelGenerators();
  // Null until the composition root links it.
  static std::shared_ptr<online::DataSendSystemManager> DataSendSystemManager();

  // For the composition root: the fields themselves (reading them makes nothing), and the links.
  static Fields& Storage();
  static void SetLinks(Links links);
};

}  // namespace home
