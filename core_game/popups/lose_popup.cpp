/*
 * Charges the loss as soon as the popup is created, then animates and waits for the player to
 * leave. Awake takes the heart and raises the lose event, and Start begins the button and
 * broken-heart animations. Both buttons and the Escape key lead to GoToMenu, which tells one
 * observer, chosen by the level mode, and loads the main menu without waiting for the animations.
 */
#include "core_game/popups/lose_popup.h"

#include "core_game/end_game/end_game_notifier.h"
#include "core_game/end_game/win_streak_observer.h"
#include "core_game/end_game/yalda_observer.h"
#include "core_game/level_flow/level_manager.h"
#include "core_game/level_modes/yalda_level_generator.h"
#include "core_game/services/core_game_services.h"
#include "foundation/hearts/heart_manager.h"
#include "foundation/loading/loading_manager.h"
#include "foundation/services/foundation_services.h"
#include "platform/engine/input.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"

namespace core_game {

using foundation::FoundationServices;

// Created with the request: the heart goes at once, whether or not the player ever sees the popup.
void LosePopup::Awake() {
  FoundationServices::HeartManager()->DecreaseHeart(1);
  if (auto level = CoreGameServices::LevelManager()) level->OnLevelLose.Invoke();
  if (auto* b = returnButton.Get()) b->onClick.AddListener([this] { GoToMenu(); });
  if (auto* b = backGroundReturnButton.Get()) b->onClick.AddListener([this] { GoToMenu(); });
}

void LosePopup::Start() {
  BasePopupController::Start();
  if (auto* b = returnButton.Get()) {
    // The built scale is the tween's target, so it is read before the button is shrunk: a button
    // built at 1 starts at 0.7 and grows back to 1 in 0.4 seconds.
    const engine::Vec3 s = b->transform().localScale;
    b->transform().localScale = {s.x - 0.3f, s.y - 0.3f, s.z - 0.3f};
    engine::DOScale(&b->transform(), s, 0.4f);
  }
  engine::Spawn(this, PlayBrokenHeart());
}

void LosePopup::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) GoToMenu();
}

engine::Task<> LosePopup::PlayBrokenHeart() {
  // The picture's built position is remembered before it drops 1000 units, so the last step can
  // slide it back: with y at 200 it waits at -800 and returns to 200.
  engine::Vec2 rest{};
  if (auto* pic = losePic.Get()) {
    rest = pic->localPosition();
    pic->SetLocalPosition({rest.x, rest.y - 1000});
  }
  if (auto* h = heart.Get()) {
    co_await engine::AwaitCompletion(engine::DOScale(h, engine::Vec3{0.8f, 0.8f, 1}, 0.2f));
    // The heart may be destroyed while the tween is awaited, so the reference is tested again
    // after each await before it is used.
    if (!heart) co_return;
    co_await engine::AwaitCompletion(engine::DOScale(heart.Get(), engine::Vec3{1, 1, 1}, 0.2f));
    if (!heart) co_return;
    heart->gameObject().SetActive(false);
  }
  // The side factor mirrors the motion: the left piece moves 45 units left and turns by 60, the
  // right piece moves 45 right and turns by -60. Both fall 700 units.
  const struct {
    engine::RectTransform* fragment;
    float side;
  } fragments[] = {{leftHeartFragment.Get(), -1}, {rightHeartFragment.Get(), 1}};
  for (const auto& f : fragments) {
    if (!f.fragment) continue;
    f.fragment->gameObject().SetActive(true);
    const engine::Vec2 p = f.fragment->position();
    engine::DOMoveX(f.fragment, p.x + 45 * f.side, 0.5f);
    engine::DORotate(f.fragment, -60 * f.side, 0.7f);
    engine::DOMoveY(f.fragment, p.y - 700, 1)
        .OnComplete([ref = engine::Ref<engine::RectTransform>(f.fragment)] {
          if (ref) ref->gameObject().SetActive(false);
        });
    engine::DOScale(f.fragment, 0.f, 0.7f);
  }
  // Lasts as long as the one-second fall, so the picture starts to rise when the pieces are
  // hidden.
  co_await engine::Delay(1);
  if (auto* pic = losePic.Get()) engine::DOLocalMove(pic, rest, 0.6f);
}

void LosePopup::GoToMenu() {
  // A second press, or Escape after a press, would otherwise notify the observer and start the
  // scene load again.
  if (_hasLeft) return;
  _hasLeft = true;
  auto& notifier = *CoreGameServices::EndGameNotifier();
  if (IsYaldaMode())
    notifier.NotifyLose<YaldaObserver>();
  else
    notifier.NotifyLose<WinStreakObserver>();
  // Spawned without the popup as owner, unlike the heart animation, so the load is not tied to the
  // popup's lifetime.
  engine::Spawn(FoundationServices::LoadingManager()->LoadSceneAsync(foundation::SceneType::MainMenu, false,
                                                                     0.5f, 0.5f));
}

}  // namespace core_game
