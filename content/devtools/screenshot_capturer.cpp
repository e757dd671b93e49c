#include "content/devtools/screenshot_capturer.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>

#include "foundation/notifications/sprite_io_handler.h"
#include "platform/engine/event_system.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/world.h"
#include "platform/render/offscreen_renderer.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// Local time to the second, plus a random part so that two shots in one second do not collide.
std::string ShotFileName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
  std::random_device device;
  char unique[16];
  std::snprintf(unique, sizeof unique, "%08x", static_cast<unsigned>(device()));
  return std::string("Screenshot_") + stamp + "_" + unique + ".png";
}

}  // namespace

void ScreenshotCapturer::Update() {
  if (!engine::Input::GetKeyDown(captureKey)) return;
  // The key is a letter: while a text field has the focus it is being typed, not pressed for a picture.
  engine::GameObject* selected = engine::World::Current().events().currentSelectedGameObject();
  if (auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
      field && field->isFocused())
    return;
  Capture();
}

std::string ScreenshotCapturer::Capture() {
  fs::path folder(saveFolder);
  if (folder.is_relative()) folder = foundation::SpriteIOHandler::PersistentDataPath() / folder;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    engine::Debug::LogError("Screenshot not saved: cannot create " + folder.string() + ": " + ec.message());
    return "";
  }
  const fs::path path = folder / ShotFileName();
  platform::OffscreenRenderer shot(1080, 1920);
  // A capturer on a canvas of its own (the developer overlay) leaves that canvas out of the picture.
  engine::Canvas* own = GetComponent<engine::Canvas>();
  const bool hideOwn = own && own->enabled();
  if (hideOwn) own->SetEnabled(false);
  shot.Render(engine::World::Current());
  if (hideOwn) own->SetEnabled(true);
  if (!shot.WritePng(path.string())) {
    engine::Debug::LogError("Screenshot not saved: cannot write " + path.string());
    return "";
  }
  if (logOutputPaths) engine::Debug::Log("📸 Screenshot saved to: " + path.string());
  return path.string();
}

}  // namespace content
