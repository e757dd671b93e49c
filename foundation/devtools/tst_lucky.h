#pragma once
#include "platform/engine/game_object.h"

namespace engine {
class Button;
}

namespace foundation {

// A tester's button that raises the lucky-plant number the way a level's gains would, to try the
// lucky-plant screens without playing for it. The number lives outside the key registry, so it is
// read and written straight in the store.
class tstLucky : public engine::Component {
 public:
  static constexpr const char* LuckyPlantNumberKey = "PlayerLuckyPlantNumber";

  engine::Ref<engine::Button> changeButton;  // may be left empty
  int step = 1;

  // Adds `step`, stores the number and flushes the store.
  void ChangeLuckyNumber();
  int playerCurrentLuckyPlantNumber() const { return _playerCurrentLuckyPlantNumber; }

 protected:
  void Start() override;

 private:
  int _playerCurrentLuckyPlantNumber = 0;
};

}  // namespace foundation
