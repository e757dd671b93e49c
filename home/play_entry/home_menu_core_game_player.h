#pragma once
#include <memory>
#include <string>

#include "core_game/model/level_tag.h"
#include "platform/engine/event_handlers.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/task.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace home {

struct FontMaterial;

// The home page's play button: it shows the next level of the main sequence, dressed by the level's
// difficulty, and starts it when the player has a heart (or unlimited hearts); without one it offers
// the hearts popup.
class HomeMenuCoreGamePlayer : public engine::Component,
                               public engine::IPointerDownHandler,
                               public engine::IPointerUpHandler,
                               public engine::IPointerEnterHandler,
                               public engine::IPointerExitHandler {
 public:
  // The look of the button for one difficulty.
  struct Skin {
    std::string buttonTexture;
    std::string labelMaterial;
    float labelY;
    std::string difficultyText;
    engine::Color difficultyColour;
  };
  // Throws std::out_of_range for a tag outside the enumeration.
  static Skin SkinOf(core_game::LevelTag tag);
  // Shown in place of the level once every level of the main list is won.
  static constexpr const char* AllLevelsWonText = "همه‌ی مرحله‌ها را بردی!";
  static constexpr float PressScale = 1.05f;
  static constexpr float PressTime = 0.1f;

  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Image> buttonImage;
  engine::Ref<engine::Text> buttonLevelDataText;
  engine::Ref<engine::Text> buttonLevelTagText;
  engine::Ref<engine::RectTransform> levelTextDataRect;

  void InitializeLevelGenerator();
  void ChangePlayButtonUi();
  void PlayCoreGame();
  engine::Task<> TryToLoadCoreGame();

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  bool isLoading() const { return _isLoading; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<const FontMaterial> _tempFontMaterial;
  std::shared_ptr<engine::Sprite> _newButtonTexture;
  bool _isInsideButton = false;
  // One scene switch per play: a second tap while the first is under way does nothing.
  bool _isLoading = false;
};

}  // namespace home
