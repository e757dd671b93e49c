#pragma once
#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/render/renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace engine {
class World;
}

namespace platform {

class SdlCompositor;
class PixmanCompositor;
class SoftwareSurface;
class TextRenderer;

// The desktop window: a portrait view of the canvas, scaled to fit the window, and the source of the
// player's input. Draws with SDL's GPU renderer when a real GPU is there, otherwise composites each
// frame with pixman into a frame of its own and uploads what changed.
class DesktopWindow : public Renderer {
 public:
  // Null, with the reason in `error`, when no display can be opened.
  static std::unique_ptr<DesktopWindow> Open(int width, int height, std::string& error);
  ~DesktopWindow() override;

  // Moves the window's events into the world: pointer events (mouse and touch) in canvas units, Escape
  // and the Android back key as the back key, closing as quit, focus as application pause, and typed
  // text with the editing keys. SDL's text entry (and its input method) runs only while the world
  // wants text, so keys typed into the game elsewhere never turn into text.
  void PumpEvents(engine::World& world);
  void Render(engine::World& world) override;
  Viewport viewport() const override;
  // The refresh rate of the display the window is on, in hertz; 0 when the display does not say.
  int RefreshRate() const;
  // "gpu (<driver>)" or "software".
  const std::string& backend() const { return _backend; }

  // A message box over the window (or on its own, without one) that the player must close: for what
  // stops the game. Does nothing where no display can show it.
  static void ShowError(const std::string& message, const DesktopWindow* over);

  // The translation PumpEvents applies; public for tests.
  static void Translate(const SDL_Event& event, const Viewport& windowViewport, engine::World& world);

 private:
  DesktopWindow() = default;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Texture* _frame = nullptr;           // software path: the composited frame, as shown
  std::unique_ptr<SoftwareSurface> _back;  // and as drawn, kept from frame to frame
  bool _gpu = false;
  std::unique_ptr<SdlCompositor> _compositor;
  std::unique_ptr<PixmanCompositor> _software;
  TextRenderer* _text = nullptr;
  std::string _backend;
};

}  // namespace platform
