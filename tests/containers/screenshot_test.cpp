#include "kashi_build_paths.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/scenes/game_scenes.h"
#include "app/composition/main_container.h"
#include "foundation/loading/loading_player.h"
#include "foundation/popups/popup_management_controller.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/popups/popup_previewer.h"
#include "foundation/popups/yes_no_popup.h"
#include "platform/engine/testing/harness.h"
#include "platform/engine/ui/text.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/png_io.h"

namespace containers_test {
namespace {

using namespace engine;
using foundation::MainContainer;

int Red(uint32_t p) {
  return (p >> 16) & 0xff;
}
int Green(uint32_t p) {
  return (p >> 8) & 0xff;
}
int Blue(uint32_t p) {
  return p & 0xff;
}

// A confirmation over the loading screen as a switch leaves it (shown, bar full), drawn offscreen.
// The picture is written into the build folder for a person to look at.
TEST(ScreenshotTest, AYesNoPopupOverTheFinishedLoadingScreen) {
  testkit::Harness h;
  content::RegisterGameContent(h.world());
  h.world().scenes().Register("Shot", -1, [](Scene&) {
    GameObject* display = GameObject::Create("PopupDisplay");
    display->AddComponent<foundation::PopupPreviewer>();
    display->AddComponent<foundation::PopupManagementController>();
    Instantiate("LoadingScreen");
  });
  h.world().scenes().LoadScene("Shot");
  foundation::LoadingPlayer& screen = *MainContainer::LoadingPlayer();
  Spawn(&screen, screen.PlayLoading(0, 0));
  screen.ChangeLoadingProgress(1);

  auto* popup = MainContainer::PopupManager()->ShowPopup<foundation::YesNoPopup>("YesNoPopup");
  popup->Setup(
      {"خروج از بازی",
       "مطمئنی می‌خوای از بازی بیرون بری؟ پیشرفت این مرحله از "
       "دست "
       "می‌ره.",
       "آره، برم", "نه، می‌مونم", nullptr, nullptr});
  h.RunFor(1.0);

  platform::OffscreenRenderer renderer(1080, 1920);
  renderer.Render(h.world());
  const auto& surface = renderer.surface();
  const std::string path =
      (std::filesystem::path(KASHI_BINARY).parent_path() / "yes_no_popup_over_loading.png").string();
  EXPECT_TRUE(
      platform::WritePng(path, surface.pixels(), surface.width(), surface.height(), surface.stride() / 4));
  std::printf("screenshot: %s\n", path.c_str());

  // Rows from the top: the panel's middle is light; around it the loading screen's night blue
  // (0x22395B) shows through the popup's 60 % black backdrop.
  const uint32_t panel = surface.Pixel(540, 900);
  EXPECT_GT(Red(panel), 200);
  EXPECT_GT(Green(panel), 200);
  const uint32_t backdrop = surface.Pixel(60, 60);
  EXPECT_NEAR(Red(backdrop), 0x22 * 0.4, 3);
  EXPECT_NEAR(Green(backdrop), 0x39 * 0.4, 3);
  EXPECT_NEAR(Blue(backdrop), 0x5B * 0.4, 3);
  EXPECT_EQ(screen.loadPercentage->text, "۱۰۰%");
}

}  // namespace
}  // namespace containers_test
