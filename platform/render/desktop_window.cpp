/*
 * Opens an SDL window, feeds its events into the world and puts the world's draw list on screen.
 * Open settles the drawing path once: with a real GPU the compositor draws straight through the
 * SDL renderer, otherwise pixman draws into a surface in memory and the changed part goes through
 * a streaming texture. PumpEvents works in window coordinates, while Render works in output
 * pixels, and the two differ on high-density displays. Translate only queues on the world and its
 * input, so it needs no window. Every other member but the static ones relies on Open having
 * succeeded.
 */
#include "platform/render/desktop_window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/engine/clipboard.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/draw_order.h"
#include "platform/engine/world.h"
#include "platform/render/draw_list.h"
#include "platform/render/pixman_compositor.h"
#include "platform/render/sdl_compositor.h"
#include "platform/render/text_renderer.h"

namespace platform {
namespace {

using engine::KeyCode;

// OpenGL drivers that draw on the CPU: pixman is faster than going through them.
bool IsSoftwareGl() {
  using GetString = const unsigned char* (*)(unsigned);
  // Needs a current GL context, so it may be asked only after SDL has created an OpenGL renderer.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  const auto* name = reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */));
  if (!name) return false;
  // A case-sensitive substring match, because drivers add details after the name. When the name
  // can't be read, the answer above is false and the GPU path stays.
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software"})
    if (std::strstr(name, soft)) return true;
  return false;
}

// Works from physical key positions, not from the letters of the keyboard layout. Keys without an
// entry give None, which Translate drops.
KeyCode MapKey(SDL_Scancode s) {
  // Both enums must keep their letters in one run: C is 2 past A in SDL, so it becomes KeyCode::A
  // + 2.
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
  // SDL places 0 after 9, so only 1 to 9 can be mapped by offset and 0 has its own case below.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
  switch (s) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return KeyCode::Escape;  // the phone's back key
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::Return;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_DELETE:
      return KeyCode::Delete;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    default:
      return KeyCode::None;
  }
}

// Editing keys repeat while held, as in any text box. Paste is Ctrl+V or Shift+Insert.
engine::EditKey MapEditKey(const SDL_Keysym& k) {
  using engine::EditKey;
  const bool ctrl = (k.mod & KMOD_CTRL) != 0, shift = (k.mod & KMOD_SHIFT) != 0;
  switch (k.scancode) {
    case SDL_SCANCODE_BACKSPACE:
      return EditKey::Backspace;
    case SDL_SCANCODE_DELETE:
      return EditKey::Delete;
    case SDL_SCANCODE_LEFT:
      return EditKey::Left;
    case SDL_SCANCODE_RIGHT:
      return EditKey::Right;
    case SDL_SCANCODE_HOME:
      return EditKey::Home;
    case SDL_SCANCODE_END:
      return EditKey::End;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return EditKey::Enter;
    case SDL_SCANCODE_V:
      // Without Ctrl this is no editing key: the letter itself arrives as SDL_TEXTINPUT.
      return ctrl ? EditKey::Paste : EditKey::None;
    case SDL_SCANCODE_INSERT:
      return shift ? EditKey::Paste : EditKey::None;
    default:
      return EditKey::None;
  }
}

// SDL hands over a buffer the caller must free, so the text is copied before SDL_free. A null
// result becomes an empty string.
std::string SdlClipboardText() {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

// Touches get pointer ids from 1 up; the mouse is pointer 0.
int TouchPointer(SDL_FingerID finger) {
  // Finger 0 becomes pointer 1 and the largest masked value, 65535, becomes 65536, so no touch
  // takes the mouse's 0.
  return 1 + static_cast<int>(finger & 0xffff);
}

}  // namespace

// A failed query also gives 0, so callers have one value for an unknown rate.
int DesktopWindow::RefreshRate() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(_window, &mode) != 0) return 0;
  return mode.refresh_rate;
}

// Static and content with a null parent, so a failure of Open itself can still be reported.
void DesktopWindow::ShowError(const std::string& message, const DesktopWindow* over) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Kashi", message.c_str(), over ? over->_window : nullptr);
}

std::unique_ptr<DesktopWindow> DesktopWindow::Open(int width, int height, std::string& error) {
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  // A variable that is set but empty counts as not set, here and in the lambda below.
  const bool asked = requested && *requested;
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  std::error_code ec;
  // Nothing to show a window on: say so before SDL tries every driver (and prints their complaints).
  if (!asked && !set("DISPLAY") && !set("WAYLAND_DISPLAY") &&
      !std::filesystem::exists("/dev/dri/card0", ec)) {
    error = "DISPLAY and WAYLAND_DISPLAY are not set";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // SDL falls back to drivers that show nothing; they count only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!asked && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    // No DesktopWindow exists yet whose destructor would undo the initialisation, so it is undone
    // here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = "no display server answered";
    return nullptr;
  }
  // From here on each early return destroys `w`, and the destructor releases whatever was made so
  // far and shuts the subsystems down.
  std::unique_ptr<DesktopWindow> w(new DesktopWindow());
  w->_window = SDL_CreateWindow("کاشی", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->_window) {
    error = SDL_GetError();
    return nullptr;
  }
  w->_renderer = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_ACCELERATED);
  if (w->_renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->_renderer, &info);
    // The prefix covers "opengl", "opengles" and "opengles2". Other drivers skip IsSoftwareGl,
    // which would have no GL context to ask.
    const bool gl = std::strncmp(info.name, "opengl", 6) == 0;
    w->_gpu = (info.flags & SDL_RENDERER_ACCELERATED) && std::strcmp(info.name, "software") != 0 &&
              !(gl && IsSoftwareGl());
    if (w->_gpu) {
      w->_backend = std::string("gpu (") + info.name + ")";
    } else {
      // A window can have only one renderer, so the rejected one must go before the software one
      // is created.
      SDL_DestroyRenderer(w->_renderer);
      w->_renderer = nullptr;
    }
  }
  if (!w->_renderer) {
    w->_renderer = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_SOFTWARE);
    w->_backend = "software";
  }
  if (!w->_renderer) {
    error = SDL_GetError();
    return nullptr;
  }
  // Exactly one compositor is created, matching _gpu. Render picks its branch by that flag and
  // doesn't check the pointer.
  if (w->_gpu)
    w->_compositor = std::make_unique<SdlCompositor>(w->_renderer);
  else
    w->_software = std::make_unique<PixmanCompositor>();
  w->_text = &TextRenderer::Shared();
  // SDL starts its text entry on its own; it should run only while a field has focus.
  SDL_StopTextInput();
  engine::Clipboard::SetBackend(SdlClipboardText,
                                [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
  engine::Debug::Log("window " + std::to_string(width) + "x" + std::to_string(height) +
                     ", drawing: " + w->_backend);
  return w;
}

// Also runs on a half-opened window, hence the null checks. The order matters: the compositor uses
// the renderer, and destroying the renderer would free _frame with it, so both go first.
DesktopWindow::~DesktopWindow() {
  if (_window) engine::Clipboard::SetBackend(nullptr, nullptr);
  _compositor.reset();
  if (_frame) SDL_DestroyTexture(_frame);
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Real pixels, not window units: an 800x600 window on a display of scale 2 can give 1600x1200.
Viewport DesktopWindow::viewport() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return Viewport::Fit(w, h);
}

// `vp` must be fitted to the window's size in window coordinates, the units in which SDL reports
// the mouse.
void DesktopWindow::Translate(const SDL_Event& e, const Viewport& vp, engine::World& world) {
  engine::Input& input = world.input();
  using engine::PointerPhase;
  switch (e.type) {
    // Closing the game is leaving it as a phone's switch to the background does, then quitting: a
    // level in play is charged the same either way.
    case SDL_QUIT:
      world.QueueApplicationPause(true);
      world.QueueQuit();
      break;
    case SDL_WINDOWEVENT:
      // For the last window SDL follows this event with SDL_QUIT, so one click can queue the pause
      // and the quit twice.
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        world.QueueApplicationPause(true);
        world.QueueQuit();
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world.QueueApplicationPause(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world.QueueApplicationPause(false);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      world.QueueApplicationPause(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      world.QueueApplicationPause(false);
      break;
    // Touches arrive twice, as touch and as a synthetic mouse; the mouse copy is dropped.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      input.QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                         vp.DeviceToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // Moves are queued whether or not a button is held.
      input.QueuePointer(PointerPhase::Move,
                         vp.DeviceToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
      // Finger positions are fractions of the window.
      const engine::Vec2 p{e.tfinger.x * static_cast<float>(vp.surfaceWidth),
                           e.tfinger.y * static_cast<float>(vp.surfaceHeight)};
      // A touch at x 0.25 on a surface 800 wide is at 200 before the mapping to the canvas.
      input.QueuePointer(phase, vp.DeviceToCanvas(p), TouchPointer(e.tfinger.fingerId));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Queued before the repeat check, so a held Backspace goes on deleting, while the game key
      // below goes down once per press.
      if (e.type == SDL_KEYDOWN) input.QueueEditKey(MapEditKey(e.key.keysym));
      if (e.key.repeat) break;
      const KeyCode key = MapKey(e.key.keysym.scancode);
      if (key != KeyCode::None) input.QueueKey(key, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_TEXTINPUT:
      input.QueueText(e.text.text);
      break;
    default:
      break;
  }
}

void DesktopWindow::PumpEvents(engine::World& world) {
  int w = 0, h = 0;
  SDL_GetWindowSize(_window, &w, &h);
  const Viewport vp = Viewport::Fit(w, h);  // window coordinates, which mouse events use
  const bool wantText = world.input().textInputActive();
  // Checked once per call, before polling, so a change of focus caused by these events reaches SDL
  // at the next call. The comparison avoids restarting text entry each time.
  if (wantText != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (wantText)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e, vp, world);
}

void DesktopWindow::Render(engine::World& world) {
  const Viewport vp = viewport();
  // Without any surface the frame is skipped whole, including the present and EndFrame.
  if (vp.surfaceWidth <= 0 || vp.surfaceHeight <= 0) return;
  auto commands = BuildDrawList(engine::CollectDrawOrder(world), vp, *_text);
  if (_gpu) {
    _compositor->Render(commands);
  } else {
    // Texture and surface are replaced together, so one changed rectangle fits both. If the
    // texture could not be created, the next frame tries again.
    if (!_frame || !_back || _back->width() != vp.surfaceWidth || _back->height() != vp.surfaceHeight) {
      if (_frame) SDL_DestroyTexture(_frame);
      _frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 vp.surfaceWidth, vp.surfaceHeight);
      _back = std::make_unique<SoftwareSurface>(vp.surfaceWidth, vp.surfaceHeight);
      if (_frame) SDL_SetTextureBlendMode(_frame, SDL_BLENDMODE_NONE);
      // The new buffers hold no earlier frame, so redrawing only the differences would leave the
      // rest of the picture undefined.
      _software->Invalidate();
    }
    // A streaming texture's old pixels are not kept for us: the frame is drawn in memory of our own, and
    // only the part that changed is uploaded.
    _software->Render(_back->image(), commands);
    const PixelRect changed = _software->redrawn();
    if (_frame && !changed.empty()) {
      const SDL_Rect rect{changed.x, changed.y, changed.width, changed.height};
      // The stride is in bytes and the pointer steps by 4-byte pixels: with stride 3200, a change
      // at x 10, y 2 starts at pixel 2 * 800 + 10 = 1610.
      const uint32_t* first =
          _back->pixels() + static_cast<size_t>(changed.y) * (_back->stride() / 4) + changed.x;
      // The pitch stays that of the full surface, since rows of the changed part lie a whole frame
      // row apart.
      SDL_UpdateTexture(_frame, &rect, first, _back->stride());
    }
    // Copied even when nothing changed, because SDL doesn't promise to keep the back buffer's
    // content after a present.
    if (_frame) SDL_RenderCopy(_renderer, _frame, nullptr, nullptr);
  }
  SDL_RenderPresent(_renderer);
  // Comes last, when the commands that hold this frame's labels have been drawn.
  _text->EndFrame();
}

}  // namespace platform
