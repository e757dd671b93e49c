#pragma once
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/task.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Slider;
class Text;
}  // namespace engine

namespace foundation {

// The full-screen loading screen: fades in, shows a progress bar with a percentage, fades out. The
// first one made lives for the whole run (across scene loads and restarts); later copies remove
// themselves.
class LoadingPlayer : public engine::Component {
 public:
  // Fades the whole screen.
  engine::Ref<engine::CanvasGroup> loadingCanvasGroup;
  // Switched on while the screen shows.
  engine::Ref<engine::GameObject> canvasObject;
  // What survives scene loads (and what a surplus copy destroys).
  engine::Ref<engine::GameObject> rootObject;
  engine::Ref<engine::Canvas> loadingCanvas;
  engine::Ref<engine::Text> loadPercentage;
  engine::Ref<engine::Slider> slider;

  // Shows the screen, fades it in over `transitionFadeDuration`, then holds it for `delay` seconds.
  engine::Task<> PlayLoading(float delay, float transitionFadeDuration);
  // Waits for the fade-in and hold of the current showing, then 0.3 s, then fades the screen out;
  // ends as the fade-out starts.
  engine::Task<> RemoveLoading(float transitionFadeDuration);
  void ChangeLoadingProgress(float progress);
  // Forces the screen's canvas to redraw after a scene change.
  void RefreshCanvas();

  // progress × 100 in single precision, rounded half to even, then "%": 0.125 → "12%", 0.015 → "2%".
  static std::string PercentText(float progress);

  bool HasStartLoading() const { return _hasStartLoading; }

 protected:
  void Awake() override;

 private:
  engine::Task<> Hold(float delay);
  // True while the fade-in and hold of the current showing are not over.
  bool _hasStartLoading = false;
};

}  // namespace foundation
