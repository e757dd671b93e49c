#pragma once
#include <memory>
#include <string>

#include "foundation/popups/animations/ui_animation_repo.h"
#include "platform/engine/task.h"

namespace engine {
class RectTransform;
}

namespace foundation {

// Plays the animations of "UIAnimationRepo" by key. The repository is loaded once per process.
class UIAnimationHandler {
 public:
  static void Init();
  // Null when no animation has the key.
  static UIAnimationBase* GetAnimation(const std::string& key);
  // Ends when the animation's tween completes or is killed. Fails with std::invalid_argument when no
  // animation has the key (or there is no rectangle to play on).
  static engine::Task<> PlayAsync(std::string key, engine::RectTransform* rect);
  // Starts the animation without waiting for it; an unknown key is logged and plays nothing.
  static void Playsync(const std::string& key, engine::RectTransform* rect);

  // Forgets the loaded repository, as a new process would; for tests.
  static void ResetForTests();

 private:
  static std::shared_ptr<UIAnimationRepo> _repo;
  static bool _initialized;
};

}  // namespace foundation
