#pragma once
#include <functional>
#include <vector>

#include "live_ops/events/block_popups.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace live_ops {

// At a level's start during the duel: the points the next won level gives. Its panel slides in from
// above, stays, slides back and the popup closes itself.
class FlagStartPopUp : public BaseStartBlockPopup {
 public:
  static constexpr float kSlide = 750;
  static constexpr float kSlideSeconds = 0.8f;
  static constexpr float kStaySeconds = 3;

  engine::Ref<engine::GameObject> titleFirstTry;
  engine::Ref<engine::GameObject> titleSecondTry;
  engine::Ref<engine::GameObject> titleThirdTry;
  engine::Ref<engine::Text> scoreCount;
  engine::Ref<engine::RectTransform> flagStartPopUp;

  static int CalculateWinScore(int loseCount);
  void UpdateTitles(int loseCount);
  void PlayEnterAnimation(std::function<void()> onComplete);
  void PlayExitAnimation(std::function<void()> onComplete);

 protected:
  void Start() override;
};

// After a won level during the duel; closed by its buttons or the back key.
class FlagWinPopUp : public BaseWinBlockPopup {
 public:
  std::vector<engine::Ref<engine::Button>> closeButtons;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace live_ops
