/*
 * Presents a won level and leads the player back to the main menu. Awake loads the theme pictures,
 * wires the buttons and hides them; Start brings the buttons in and sets off the star and picture
 * animations, which run side by side. Both ways out end in LoadMainMenu: the return button calls
 * it directly, the video button by way of OnAdvRewarded, which books the bonus first. Two flags
 * steer this: _isTryToPlayAd covers one video attempt from press to outcome, and _hasLeft marks
 * the exit as taken.
 */
#include "core_game/popups/win_popup.h"

#include "core_game/level_modes/i_level_generator.h"
#include "core_game/level_modes/level_mode_steps.h"
#include "core_game/level_modes/player_recent_core_changed_data.h"
#include "core_game/popups/ad_outcome_messages.h"
#include "core_game/services/core_game_services.h"
#include "core_game/sound/sound_effects.h"
#include "foundation/loading/loading_manager.h"
#include "foundation/services/foundation_services.h"
#include "foundation/sound/sound_manager.h"
#include "online/ads/adv_player.h"
#include "platform/engine/assets.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/world.h"

namespace core_game {

using foundation::FoundationServices;

// Stores the callbacks without running them. An empty one is allowed, since each is tested before
// its call.
void WinPopup::Setup(std::function<void()> onWinNotify, std::function<void()> onAdClickEvent,
                     std::function<void()> onAdRewardedEvent) {
  _onWinNotify = std::move(onWinNotify);
  _onAdClickEvent = std::move(onAdClickEvent);
  _onAdRewardedEvent = std::move(onAdRewardedEvent);
}

void WinPopup::Awake() {
  if (!_initialized) {
    // A failed load is logged and leaves the map without its entries, so the popup still opens and
    // ApplyTheme keeps the picture it finds. If two models share a theme key, the later one wins.
    // The flag below is set after a failure too, so the load is not tried again.
    try {
      _config = engine::World::Current().assets().Load<WinPopupConfig>("WinPopupConfig");
      for (const auto& model : _config->Models)
        _winThemeModelCollection[model.LevelThemeKey] = model.WinThemeModel;
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(std::string("WinPopupConfig: ") + e.what());
    }
    _initialized = true;
  }
  ApplyTheme();
  if (auto* b = returnToMenuButton.Get()) b->onClick.AddListener([this] { LoadMainMenu(); });
  if (auto* b = adRewardReturnToMenuButton.Get()) b->onClick.AddListener([this] { PlayRewardedVideo(); });
  // The buttons stay hidden until Start, which activates them together with their scale-in.
  for (engine::Component* c : {static_cast<engine::Component*>(returnToMenuButton.Get()),
                               static_cast<engine::Component*>(adRewardReturnToMenuButton.Get())})
    if (c) c->gameObject().SetActive(false);
  if (auto* c = continueButton.Get()) c->gameObject().SetActive(false);
  // The star starts at zero size because PlayStarAnimation grows it from nothing.
  if (auto* s = star.Get()) s->localScale = {0, 0, 1};
}

// Leaves the picture untouched when there is no level generator, no image, or no model for the
// level's theme. A texture that fails to load costs a log line, not the popup.
void WinPopup::ApplyTheme() {
  auto& mode = CoreGameServices::CurrentLevelGenerator();
  if (!mode || !rewardImage) return;
  auto it = _winThemeModelCollection.find(mode->LevelThemeKey());
  if (it == _winThemeModelCollection.end()) return;
  try {
    rewardImage->texture = engine::World::Current().assets().Load<engine::Texture>(it->second.RewardKey);
    rewardImage->SetNativeSize();
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("Win reward picture: ") + e.what());
  }
}

// On screen: the sound, the buttons' entrance and the pictures' animations.
void WinPopup::Start() {
  BasePopupController::Start();
  if (auto& sound = FoundationServices::SoundManager()) sound->StopMusic();
  level_mode_steps::PlaySound(foundation::SoundType::LevelWin);
  for (engine::Component* c : {static_cast<engine::Component*>(returnToMenuButton.Get()),
                               static_cast<engine::Component*>(adRewardReturnToMenuButton.Get())}) {
    if (!c) continue;
    c->gameObject().SetActive(true);
    // Starting at 0.7 gives the tween something to grow from: the button reaches full size in 0.4
    // seconds.
    c->transform().localScale = {0.7f, 0.7f, 1};
    engine::DOScale(&c->transform(), 1.f, 0.4f);
  }
  engine::Spawn(this, PlayWinPicAnimation());
}

// The picture waits 1000 units below its resting place, so a rest at y 200 starts at y -800. It
// rises after one second, taking 0.6, and later swells to 1.05 and settles back. The popup may be
// destroyed during a wait, hence the fresh test of winPic before it is used again.
engine::Task<> WinPopup::PlayWinPicAnimation() {
  engine::RectTransform* pic = winPic.Get();
  if (!pic) {
    PlayStarAnimation();
    co_return;
  }
  const engine::Vec2 rest = pic->localPosition();
  pic->SetLocalPosition({rest.x, rest.y - 1000});
  PlayStarAnimation();
  co_await engine::Delay(1);
  if (!winPic) co_return;
  co_await engine::AwaitCompletion(engine::DOLocalMove(winPic.Get(), rest, 0.6f));
  co_await engine::Delay(0.4f);
  if (!winPic) co_return;
  engine::DOScale(winPic.Get(), 1.05f, 0.3f).OnComplete([pic = winPic] {
    if (pic) engine::DOScale(pic.Get(), 1.f, 0.3f);
  });
}

void WinPopup::PlayStarAnimation() {
  engine::RectTransform* s = star.Get();
  if (!s) return;
  engine::DOScale(s, engine::Vec3{1.05f, 1.05f, 1}, 0.4f).OnComplete([starRef = star, target = starTarget] {
    engine::RectTransform* st = starRef.Get();
    if (!st) return;
    // FastBeyond360 makes -360 a full turn; by the shortest way it would be no turn at all. The -1
    // repeats it without end while the star flies.
    engine::DORotate(st, -360, 1, engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1);
    if (engine::RectTransform* t = target.Get()) {
      const engine::Vec2 end = t->position();
      const engine::Vec2 start = st->position();
      // The middle point is the average of both ends: from (0, 0) to (200, 400) the star passes
      // (100, 200). Without a target it shrinks where it stands.
      engine::DOPath(st, {start, {(start.x + end.x) / 2, (start.y + end.y) / 2}, end}, 2,
                     engine::PathType::CatmullRom)
          .SetEase(engine::Ease::InOutQuad);
    }
    // Shrinking takes the same 2 seconds as the flight, so the star vanishes on arrival, and its
    // object is destroyed as the coin sound plays.
    engine::DOScale(st, 0.f, 2).SetEase(engine::Ease::InOutQuad).OnComplete([starRef] {
      if (engine::RectTransform* gone = starRef.Get()) engine::Destroy(&gone->gameObject());
      level_mode_steps::PlaySound(foundation::SoundType::CoinSfx);
    });
  });
}

void WinPopup::LoadMainMenu() {
  if (_hasLeft) return;
  // Set before the callback and the load, so a repeated call from either exit returns above.
  _hasLeft = true;
  if (_onWinNotify) _onWinNotify();
  engine::Spawn(FoundationServices::LoadingManager()->LoadSceneAsync(foundation::SceneType::MainMenu, false,
                                                                     0.5f, 0.5f));
}

void WinPopup::PlayRewardedVideo() {
  if (_isTryToPlayAd || _hasLeft) return;
  _isTryToPlayAd = true;
  if (_onAdClickEvent) _onAdClickEvent();
  _miniLoading = CreateMiniLoading();
  // The outcome can arrive after the popup is gone, so the callbacks hold a Ref and do nothing
  // once it is empty.
  engine::Ref<WinPopup> self = this;
  online::AdvPlayer::PlayRewardedVideo(
      [self] {
        if (WinPopup* popup = self.Get()) popup->OnAdvRewarded();
      },
      [self] {
        if (WinPopup* popup = self.Get()) popup->OnAdvFailed(kAdClosedText);
      },
      [self] {
        if (WinPopup* popup = self.Get()) popup->OnAdvFailed(kAdFailedText);
      });
}

void WinPopup::OnAdvRewarded() {
  DestroyMiniLoading(_miniLoading);
  // A video that ends after the player has left pays nothing: the win has been handed over.
  if (!_hasLeft) {
    if (_onAdRewardedEvent) _onAdRewardedEvent();
    PlayerRecentCoreChangedData& gains = level_mode_steps::PendingGains();
    // Adds to gains already pending, so 50 coins become 350. They are saved before LoadMainMenu
    // starts the scene change.
    gains.Coin += kAdRewardCoins;
    gains.HasChanged = true;
    level_mode_steps::SavePendingGains();
    LoadMainMenu();
  }
  _isTryToPlayAd = false;
}

// Serves both a closed and a failed video. Clearing the flag lets the player press the video
// button again.
void WinPopup::OnAdvFailed(const char* text) {
  DestroyMiniLoading(_miniLoading);
  if (!_hasLeft) ShowAdMessageOver(gameObject(), text);
  _isTryToPlayAd = false;
}

}  // namespace core_game
