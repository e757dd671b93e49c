#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/popups/base_popup_controller.h"
#include "home/scenario/game_scenario_config.h"
#include "platform/engine/cancellation.h"
#include "platform/engine/math.h"
#include "platform/engine/tween.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace home {

// The dialogue popup ("GameScenarioPlayer"): two speakers over a background, the speech bubble, and a
// full-screen cover. Made for one scenario and destroyed at its end; every picture it was given is
// released then.
class GameScenarioPlayer : public foundation::BasePopupController {
 public:
  static constexpr const char* TransparentKey = "Transparent";

  engine::Ref<engine::Image> rightCharacter;
  engine::Ref<engine::Image> leftCharacter;
  engine::Ref<engine::Image> background;
  engine::Ref<engine::Image> fullscreenImage;
  engine::Ref<engine::CanvasGroup> fullscreenCanvasGroup;
  engine::Ref<engine::RectTransform> notch;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::GameObject> scenarioPlayerCanvas;
  engine::Ref<engine::CanvasGroup> scenarioPlayerCanvasGroup;

  engine::Task<> ActivateScenarioPlayer();
  void DeactivateScenarioPlayer();
  void ChangeAllTexturesToDefault();
  void ChangeBackgroundTexture(std::shared_ptr<engine::Sprite> picture);
  void ChangeCharacterTexture(std::shared_ptr<engine::Sprite> picture, CharacterScenarioPosition side);
  engine::Task<> ChangeCharacterSize(float size, float duration, CharacterScenarioPosition side,
                                     engine::CancellationToken token);
  engine::Task<> ChangeCharacterColor(engine::Color color, float duration, CharacterScenarioPosition side,
                                      engine::CancellationToken token);
  void ChangeCharacterLocalPosInstant(float xOffsetPos, CharacterScenarioPosition side);
  engine::Task<> ChangeCharacterLocalMove(float xOffsetPos, float duration, CharacterScenarioPosition side,
                                          engine::CancellationToken token);
  void ChangeTextNotchPlace(CharacterScenarioPosition side);
  void ChangeScreenToDefaultSprite();
  engine::Task<> ChangeScreenColor(engine::Color color, float duration, engine::CancellationToken token);
  engine::Task<> ChangeCoveringImageState(bool state, float duration, engine::CancellationToken token);
  void CacheBaseXPos();
  void ChangeTitle(const std::string& value);
  void ChangeText(const std::string& value);

  // The speaker's image, or an error for a side that is neither.
  engine::Image& Speaker(CharacterScenarioPosition side) const;
  engine::Vec2 BasePosition(CharacterScenarioPosition side) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  float _rightCachedXPosition = 0;
  float _leftCachedXPosition = 0;
  float _rightCachedYPosition = 0;
  float _leftCachedYPosition = 0;
  std::vector<std::shared_ptr<engine::Sprite>> _cachedTextures;
};

// Watches a tween once a frame and kills it where it is when the token is cancelled.
engine::Task<> AwaitTween(engine::Tween tween, engine::CancellationToken token);

}  // namespace home
