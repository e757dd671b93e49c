/*
 * Looks up a popup animation by key in a repository loaded on first use, and plays it either
 * awaited or in the background. Both ways of playing go through GetAnimation, which calls Init, so
 * no separate start-up call is needed.
 */
#include "foundation/popups/animations/ui_animation_handler.h"

#include <stdexcept>

#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/engine/world.h"

namespace foundation {

std::shared_ptr<UIAnimationRepo> UIAnimationHandler::_repo;
bool UIAnimationHandler::_initialized = false;

void UIAnimationHandler::Init() {
  if (_initialized) return;
  _repo = engine::World::Current().assets().Load<UIAnimationRepo>("UIAnimationRepo");
  // Set only after the load returns, so a load that throws is tried again on the next call.
  _initialized = true;
}

UIAnimationBase* UIAnimationHandler::GetAnimation(const std::string& key) {
  Init();
  // The repository keeps ownership of the animation, so callers must not delete it.
  return _repo->Get(key);
}

// The key is taken by value because the coroutine may outlive the caller's string.
engine::Task<> UIAnimationHandler::PlayAsync(std::string key, engine::RectTransform* rect) {
  UIAnimationBase* animation = GetAnimation(key);
  if (!animation) throw std::invalid_argument("no UI animation under the key \"" + key + "\"");
  if (!rect) throw std::invalid_argument("UI animation \"" + key + "\" has no rectangle to play on");
  co_await engine::AwaitCompletion(animation->Play(rect));
}

void UIAnimationHandler::Playsync(const std::string& key, engine::RectTransform* rect) {
  UIAnimationBase* animation = GetAnimation(key);
  // A missing rectangle is logged with the same message as an unknown key.
  if (!animation || !rect) {
    engine::Debug::LogError("no UI animation under the key \"" + key + "\" to play");
    return;
  }
  animation->Play(rect);
}

void UIAnimationHandler::ResetForTests() {
  _repo.reset();
  _initialized = false;
}

}  // namespace foundation
