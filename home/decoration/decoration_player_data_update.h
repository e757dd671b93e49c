#pragma once
#include "foundation/utils/notification.h"
#include "platform/engine/game_object.h"

namespace engine {
class Text;
}

namespace home {

// The Decoration page's star count, following every change of the stars.
class DecorationPlayerDataUpdate : public engine::Component {
 public:
  engine::Ref<engine::Text> starCount;

  void UpdateStarUi();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  foundation::Subscription _onStar;
};

}  // namespace home
