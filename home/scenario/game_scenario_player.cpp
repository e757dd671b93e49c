/*
 * Carries out the visual side of a dialogue popup: fades the canvas in, swaps pictures, and moves,
 * scales and tints the two speakers. Awake records where the speakers rest, and later placement is
 * worked out from those values, so repeated moves do not add up. The step animations are
 * coroutines that pass a tween and a cancellation token to AwaitTween. Pictures loaded or handed
 * in collect in _cachedTextures, which OnDestroy gives back to the asset system.
 */
#include "home/scenario/game_scenario_player.h"

#include <stdexcept>

#include "platform/engine/assets.h"
#include "platform/engine/task.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace home {
namespace {

constexpr float kFadeInSeconds = 0.3f;
constexpr float kSpeakerYOffset = -20;

// A value outside the enum throws instead of passing for the left side, so a bad position in a
// scenario shows up at its first use.
bool IsRight(CharacterScenarioPosition side) {
  if (side == CharacterScenarioPosition::Right) return true;
  if (side == CharacterScenarioPosition::Left) return false;
  throw std::invalid_argument("no speaker side " + std::to_string(static_cast<int>(side)));
}

}  // namespace

// Cancellation ends this with a plain return, not an exception, so the code after a caller's
// co_await still runs. A tween that is already inactive returns without waiting for a frame.
engine::Task<> AwaitTween(engine::Tween tween, engine::CancellationToken token) {
  while (tween.IsActive()) {
    if (token.IsCancellationRequested()) {
      tween.Kill();
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void GameScenarioPlayer::Awake() {
  // Has to run before a speaker is moved or given a picture, since both overwrite the position
  // recorded here.
  CacheBaseXPos();
}

void GameScenarioPlayer::OnDestroy() {
  auto& assets = engine::World::Current().assets();
  // Releases once per entry, so a picture that was handed in twice is released twice.
  for (auto& picture : _cachedTextures) assets.Release(picture);
  _cachedTextures.clear();
}

engine::Task<> GameScenarioPlayer::ActivateScenarioPlayer() {
  // Text and pictures are blanked before the object is switched on, so nothing left in them
  // appears during the fade.
  if (engine::Text* t = text.Get()) t->text.clear();
  ChangeAllTexturesToDefault();
  // The queue never shows this popup: it shows itself, over an otherwise empty screen.
  gameObject().SetActive(true);
  if (engine::GameObject* canvas = scenarioPlayerCanvas.Get()) canvas->SetActive(true);
  engine::CanvasGroup* group = scenarioPlayerCanvasGroup.Get();
  // Without a canvas group the popup is simply visible at once, with no fade.
  if (!group) co_return;
  group->alpha = 0;
  engine::Ref<engine::CanvasGroup> target(group);
  // This fade takes no token, so cancelling a step does not shorten it. The lambdas hold a Ref
  // because the group may be destroyed midway; the getter then reports 1, the end value.
  co_await engine::AwaitCompletion(engine::DOFade(
      engine::Ref<engine::Object>(target), [target] { return target ? target->alpha : 1.f; },
      [target](float a) {
        if (target) target->alpha = a;
      },
      1, kFadeInSeconds));
}

// Only hides the canvas. The pictures stay held until OnDestroy.
void GameScenarioPlayer::DeactivateScenarioPlayer() {
  if (engine::CanvasGroup* group = scenarioPlayerCanvasGroup.Get()) group->alpha = 0;
  if (engine::GameObject* canvas = scenarioPlayerCanvas.Get()) canvas->SetActive(false);
}

void GameScenarioPlayer::ChangeAllTexturesToDefault() {
  std::shared_ptr<engine::Sprite> blank =
      engine::World::Current().assets().Load<engine::Sprite>(TransparentKey);
  // Recorded once for the single load, though up to four images share the sprite.
  _cachedTextures.push_back(blank);
  for (engine::Image* image :
       {rightCharacter.Get(), leftCharacter.Get(), background.Get(), fullscreenImage.Get()})
    if (image) image->sprite = blank;
}

void GameScenarioPlayer::ChangeBackgroundTexture(std::shared_ptr<engine::Sprite> picture) {
  // The list takes its copy before the move below empties the pointer. It is recorded even if
  // there is no background image, so it still gets released.
  _cachedTextures.push_back(picture);
  if (engine::Image* image = background.Get()) image->sprite = std::move(picture);
}

// Also throws when the image itself is missing, which is why callers use the result without a
// check.
engine::Image& GameScenarioPlayer::Speaker(CharacterScenarioPosition side) const {
  engine::Image* image = IsRight(side) ? rightCharacter.Get() : leftCharacter.Get();
  if (!image) throw std::logic_error("the scenario player has no speaker image on that side");
  return *image;
}

engine::Vec2 GameScenarioPlayer::BasePosition(CharacterScenarioPosition side) const {
  return IsRight(side) ? engine::Vec2{_rightCachedXPosition, _rightCachedYPosition}
                       : engine::Vec2{_leftCachedXPosition, _leftCachedYPosition};
}

void GameScenarioPlayer::ChangeCharacterTexture(std::shared_ptr<engine::Sprite> picture,
                                                CharacterScenarioPosition side) {
  engine::Image& image = Speaker(side);
  _cachedTextures.push_back(picture);
  // Read before the sprite is moved away; a null picture counts as height 0.
  const int height = picture ? static_cast<int>(picture->rect.height) : 0;
  image.sprite = std::move(picture);
  image.SetNativeSize();
  engine::RectTransform& t = image.transform();
  // Height is added to the recorded base, not to the current y, so changing pictures does not make
  // the speaker climb. A sprite 401 high gives 401 / 2 = 200 in whole numbers, less 20, so y is
  // base + 180. The current x is kept, which preserves a sideways offset.
  t.SetLocalPosition(
      {t.localPosition().x, BasePosition(side).y + static_cast<float>(height / 2) + kSpeakerYOffset});
  // The right speaker is drawn mirrored. This also resets its size to 1, while the left one keeps
  // its scale.
  if (IsRight(side)) t.localScale = {-1, 1, 1};
}

engine::Task<> GameScenarioPlayer::ChangeCharacterSize(float size, float duration,
                                                       CharacterScenarioPosition side,
                                                       engine::CancellationToken token) {
  engine::Image& image = Speaker(side);
  // The right side keeps its negative x so that it stays mirrored while scaling: size 1.1 ends at
  // (-1.1, 1.1, 1) there and at (1.1, 1.1, 1) on the left.
  const engine::Vec3 end{IsRight(side) ? -size : size, size, 1};
  co_await AwaitTween(engine::DOScale(&image.transform(), end, duration), token);
}

engine::Task<> GameScenarioPlayer::ChangeCharacterColor(engine::Color color, float duration,
                                                        CharacterScenarioPosition side,
                                                        engine::CancellationToken token) {
  // A Ref, not a reference, because the tween's lambdas may run after the image is destroyed.
  engine::Ref<engine::Image> image(&Speaker(side));
  co_await AwaitTween(
      engine::DOColor(
          engine::Ref<engine::Object>(image), [image] { return image ? image->color : engine::Color{}; },
          [image](engine::Color c) {
            if (image) image->color = c;
          },
          color, duration),
      token);
}

void GameScenarioPlayer::ChangeCharacterLocalPosInstant(float xOffsetPos, CharacterScenarioPosition side) {
  engine::RectTransform& t = Speaker(side).transform();
  // With a base x of -300, an offset of 1000 puts the speaker at 700 whatever its x was before.
  // The y set for its picture is left alone.
  t.SetLocalPosition({BasePosition(side).x + xOffsetPos, t.localPosition().y});
}

engine::Task<> GameScenarioPlayer::ChangeCharacterLocalMove(float xOffsetPos, float duration,
                                                            CharacterScenarioPosition side,
                                                            engine::CancellationToken token) {
  engine::RectTransform& t = Speaker(side).transform();
  // An offset of 0 brings the speaker back to its resting x from wherever it is now.
  engine::Tween move = engine::DOLocalMoveX(&t, BasePosition(side).x + xOffsetPos, duration);
  move.SetEase(engine::Ease::InOutExpo);
  co_await AwaitTween(move, token);
}

void GameScenarioPlayer::ChangeTextNotchPlace(CharacterScenarioPosition side) {
  const bool right = IsRight(side);
  if (engine::RectTransform* t = notch.Get()) t->localScale.x = right ? 1.f : -1.f;
}

void GameScenarioPlayer::ChangeScreenToDefaultSprite() {
  if (engine::Image* image = fullscreenImage.Get()) image->sprite.reset();
}

engine::Task<> GameScenarioPlayer::ChangeScreenColor(engine::Color color, float duration,
                                                     engine::CancellationToken token) {
  engine::Ref<engine::Image> image = fullscreenImage;
  if (!image) co_return;
  co_await AwaitTween(
      engine::DOColor(
          engine::Ref<engine::Object>(image), [image] { return image ? image->color : engine::Color{}; },
          [image](engine::Color c) {
            if (image) image->color = c;
          },
          color, duration),
      token);
}

// Showing fades from 0 to 1; hiding fades from 1 to 0 and then switches the object off. A duration
// of zero or less goes straight to the end state.
engine::Task<> GameScenarioPlayer::ChangeCoveringImageState(bool state, float duration,
                                                            engine::CancellationToken token) {
  engine::Ref<engine::CanvasGroup> group = fullscreenCanvasGroup;
  if (!group) co_return;
  // Full cover is the starting point for hiding, even if an earlier call left the group
  // transparent; showing resets it to 0 below.
  group->alpha = 1;
  group->gameObject().SetActive(true);
  const float end = state ? 1.f : 0.f;
  if (duration > 0) {
    if (state) group->alpha = 0;
    co_await AwaitTween(
        engine::DOFade(
            engine::Ref<engine::Object>(group), [group] { return group ? group->alpha : 0.f; },
            [group](float a) {
              if (group) group->alpha = a;
            },
            end, duration),
        token);
  }
  // A cancelled fade, like a finished one, leaves the cover at its end state.
  if (!group) co_return;
  group->alpha = end;
  // Switched off only after the fade, or the cover would vanish at once.
  if (!state) group->gameObject().SetActive(false);
}

// Records both x and y. Calling it again after a speaker has moved would make the displaced spot
// the new base. A missing image leaves its base at 0.
void GameScenarioPlayer::CacheBaseXPos() {
  if (engine::Image* left = leftCharacter.Get()) {
    _leftCachedXPosition = left->transform().localPosition().x;
    _leftCachedYPosition = left->transform().localPosition().y;
  }
  if (engine::Image* right = rightCharacter.Get()) {
    _rightCachedXPosition = right->transform().localPosition().x;
    _rightCachedYPosition = right->transform().localPosition().y;
  }
}

void GameScenarioPlayer::ChangeTitle(const std::string& value) {
  if (engine::Text* t = title.Get()) t->text = value;
}

void GameScenarioPlayer::ChangeText(const std::string& value) {
  if (engine::Text* t = text.Get()) t->text = value;
}

}  // namespace home
