#pragma once
#include "platform/render/viewport.h"

namespace engine {
class World;
}

namespace platform {

// Draws the engine's UI tree, in draw order, onto some surface. The frame loop calls Render from the
// world's render hook, between LateUpdate and the end-of-frame destruction.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(engine::World& world) = 0;
  virtual Viewport viewport() const = 0;
};

// Draws nothing: for headless runs and tests that only step the game.
class NullRenderer : public Renderer {
 public:
  void Render(engine::World&) override { ++_frames; }
  Viewport viewport() const override { return Viewport::Fit(1080, 1920); }
  int frames() const { return _frames; }

 private:
  int _frames = 0;
};

}  // namespace platform
