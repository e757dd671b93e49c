#include "home/services/home_services.h"

namespace home {

HomeServices::Fields& HomeServices::Storage() {
  static Fields fields;
  return fields;
}

engine::Ref<home::PlayerHomeDataUpdater>& HomeServices::PlayerHomeDataUpdater() {
  return Storage().playerHomeDataUpdater;
}
engine::Ref<home::InShopPlayerDataUpdater>& HomeServices::InShopPlayerDataUpdater() {
  return Storage().inShopPlayerDataUpdater;
}

}  // namespace home
